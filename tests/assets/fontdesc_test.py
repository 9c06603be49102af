#!/usr/bin/env python3
"""The descriptor reader the asset check uses reads statements as the game
does, and every character our fonts quote reads back as itself."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
from content import fontdesc  # noqa: E402
from content.fontdesc import DescriptorError, statements, tokenize, unquote  # noqa: E402


class StatementsTest(unittest.TestCase):
    def test_cutting(self):
        cases = [
            ("A 1;B 2", ["A 1", "B 2"]),
            ("# comment\nA 1;;\n  # another\nB 2", ["A 1", "B 2"]),
            ("A ';' 1;B", ["A ';' 1", "B"]),
            ("A 'x\n   y';", ["A 'x\ny'"]),
            ("A 1 # not a comment;", ["A 1 # not a comment"]),
            ("A '\\';' 1;", ["A '\\';' 1"]),
            ("A\r\n1;", ["A\n1"]),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(statements(text), expected)


class TokenizeTest(unittest.TestCase):
    def test_words_and_lists(self):
        cases = [
            ("Cmd ('a', 'b') (\"c\",,d)", ["Cmd", ["'a'", "'b'"], ['"c"', "d"]]),
            ("Cmd a\\ b", ["Cmd", "a b"]),
            ("Cmd (1 (2, 3))x", ["Cmd", ["1", ["2", "3"]], "x"]),
            ("Cmd '\\''", ["Cmd", "'''"]),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(tokenize(text), expected)

    def test_faults(self):
        cases = [("Cmd a(1)", "Unexpected List Start"), ("Cmd 1)", "Unexpected List End"),
                 ("Cmd 'a", "Unterminated Single Quotes"), ('Cmd "a', "Unterminated Double Quotes"),
                 ("Cmd (a", "Unterminated List")]
        for text, message in cases:
            with self.subTest(text=text):
                with self.assertRaisesRegex(DescriptorError, message):
                    tokenize(text)

    def test_unquote(self):
        self.assertEqual(unquote("'it''s'"), "it's")
        self.assertEqual(unquote("plain"), "plain")


class RoundTripTest(unittest.TestCase):
    def test_every_character_reads_back(self):
        chars = [fontdesc.quote(c) for c in fontdesc.ASCII]
        text = (f"Define Chars ({', '.join(chars)});\nCreateLayer Body;\n"
                f"LayerSetCharWidths Body Chars ({', '.join('1' for _ in chars)});\n")
        descriptor = fontdesc.Descriptor(text)
        self.assertEqual(sorted(descriptor.order[0]["widths"]), sorted(fontdesc.ASCII))

    def test_unknown_name_is_not_dereferenced(self):
        with self.assertRaisesRegex(DescriptorError, 'Unable to Dereference "Nope"'):
            fontdesc.Descriptor("CreateLayer Body;\nLayerSetCharWidths Body Nope (1);")


if __name__ == "__main__":
    unittest.main()
