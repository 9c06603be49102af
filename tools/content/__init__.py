"""Generators of the game's demo content; tools/make_content.py runs them."""
