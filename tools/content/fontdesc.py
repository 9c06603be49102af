"""Font descriptors: writing the statements our fonts use, and reading any
descriptor back the way the game does (statements, quotes, escapes, lists,
defines), so that the generator and the asset check see what the game will
see. Standard library only: the asset check runs this without the content
tools."""

# Characters every bitmap font of ours covers.
ASCII = [chr(c) for c in range(32, 127)]


def quote(text):
    """A quoted word that unquotes to text: single quotes unless the text holds
    one, then double quotes; backslashes escaped. A text holding both quote
    kinds cannot be written (none of ours does)."""
    q = '"' if "'" in text else "'"
    if q in text and q == '"':
        raise ValueError(f"cannot quote {text!r}")
    return q + text.replace("\\", "\\\\") + q


def number_list(numbers):
    return "(" + ", ".join(str(n) for n in numbers) + ")"


# Commands the game knows that our checks need not interpret, with their
# parameter counts.
OTHER_COMMANDS = {"createhorzspanrectlist": 3, "setcharmap": 2, "layerrequiretags": 2,
                  "layerexcludetags": 2, "layerpointrange": 3, "layersetpointsize": 2,
                  "layersetdrawmode": 2, "layersetcoloradd": 2, "layersetascentpadding": 2,
                  "layersetspacing": 2, "layersetcharorders": 3}


class DescriptorError(ValueError):
    pass


def statements(text):
    """The statement texts of a descriptor, as the game cuts them: CR dropped,
    blanks and "#" comment lines skipped at line starts, ";" outside quotes
    ends a statement, a backslash inside quotes keeps the next character."""
    text = text.replace("\r", "")
    out, current, quote_char, i, line_start = [], [], None, 0, True
    while i < len(text):
        c = text[i]
        if line_start:
            if c in " \t\n":
                i += 1
                continue
            line_start = False
            if c == "#":
                end = text.find("\n", i)
                i = len(text) if end < 0 else end + 1
                line_start = True
                continue
        if quote_char:
            current.append(c)
            if c == "\\" and i + 1 < len(text):
                current.append(text[i + 1])
                i += 1
            elif c == quote_char:
                quote_char = None
        elif c in "'\"":
            quote_char = c
            current.append(c)
        elif c == ";":
            out.append("".join(current))
            current, line_start = [], True
        else:
            current.append(c)
        if c == "\n":
            line_start = True
        i += 1
    if "".join(current).strip():
        out.append("".join(current))
    return [s for s in out if s]


def tokenize(text):
    """A statement as nested lists of words (quote characters kept)."""
    stack, word, quote_char, building = [[]], [], None, False

    def end_word():
        nonlocal word, building
        if building:
            stack[-1].append("".join(word))
        word, building = [], False

    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            word.append(text[i + 1])
            building = True
            i += 2
            continue
        if quote_char:
            word.append(c)
            if c == quote_char:
                quote_char = None
        elif c in "'\"":
            quote_char = c
            word.append(c)
            building = True
        elif c in " \t\n,":
            end_word()
        elif c == "(":
            if building:
                raise DescriptorError("Unexpected List Start")
            stack.append([])
        elif c == ")":
            end_word()
            if len(stack) == 1:
                raise DescriptorError("Unexpected List End")
            done = stack.pop()
            stack[-1].append(done)
        else:
            word.append(c)
            building = True
        i += 1
    if quote_char == "'":
        raise DescriptorError("Unterminated Single Quotes")
    if quote_char:
        raise DescriptorError("Unterminated Double Quotes")
    if len(stack) != 1:
        raise DescriptorError("Unterminated List")
    end_word()
    return stack[0]


def is_literal(word):
    return bool(word) and (word[0].isdigit() or word[0] in "-+'\"")


def unquote(word):
    if not word or word[0] not in "'\"":
        return word
    q, out, previous = word[0], [], None
    for c in word:
        if c != q or previous == q:
            out.append(c)
        previous = c
    return "".join(out)


class Descriptor:
    """A descriptor read as the game reads it: defines, layers and, per layer,
    its image, glyph rectangles, offsets, widths and kerning."""

    def __init__(self, text):
        self.defines = {}
        self.layers = {}
        self.order = []
        self.default_point_size = 0
        for statement in statements(text):
            items = tokenize(statement)
            if items:
                self.execute(items)

    def resolve(self, items):
        out = []
        for item in items:
            if isinstance(item, list):
                out.append(self.resolve(item))
            elif not item:
                continue
            elif item[0] in "'\"":
                out.append(unquote(item))
            elif is_literal(item):
                out.append(item)
            elif item.upper() in self.defines:
                out.append(self.defines[item.upper()])
            else:
                raise DescriptorError(f'Unable to Dereference "{item}"')
        return out

    def values(self, parameter):
        if isinstance(parameter, list):
            return self.resolve(parameter)
        value = self.defines.get(parameter.upper())
        if not isinstance(value, list):
            raise DescriptorError(f'Unable to Dereference "{parameter}"')
        return value

    def layer(self, name):
        if isinstance(name, list) or name.upper() not in self.layers:
            raise DescriptorError("Undefined Layer")
        return self.layers[name.upper()]

    @staticmethod
    def chars(words):
        if any(isinstance(w, list) or len(w) != 1 for w in words):
            raise DescriptorError("Invalid Paramater Type")
        return words

    @staticmethod
    def ints(words):
        try:
            return [int(w, 0) for w in words]
        except (TypeError, ValueError):
            raise DescriptorError("Invalid Paramater Type") from None

    def execute(self, items):
        name, args = items[0], items[1:]
        if isinstance(name, list):
            raise DescriptorError("Missing Command")
        command = getattr(self, "cmd_" + name.lower(), None)
        count = OTHER_COMMANDS.get(name.lower())
        if command is None and count is None:
            raise DescriptorError(f"Unknown Command {name}")
        if command is None:
            if len(args) != count:
                raise DescriptorError(f"Invalid Number of Parameters for {name}")
            return
        if len(args) != command.__code__.co_argcount - 1:
            raise DescriptorError(f"Invalid Number of Parameters for {name}")
        command(*args)

    def cmd_define(self, name, value):
        if is_literal(name.upper()):
            raise DescriptorError("Invalid Paramater Type")
        if isinstance(value, list):
            self.defines[name.upper()] = self.resolve(value)
        else:
            self.defines[name.upper()] = self.defines.get(value.upper(), value)

    def cmd_setdefaultpointsize(self, size):
        self.default_point_size = int(size, 0)

    def cmd_createlayer(self, name):
        layer = {"image": None, "rects": {}, "offsets": {}, "widths": {}, "kerning": {},
                 "ascent": 0, "offset": (0, 0), "colour": None, "base": 0}
        self.layers.setdefault(name.upper(), layer)
        self.order.append(layer)

    def cmd_createlayerfrom(self, name, source):
        copy = {key: (dict(value) if isinstance(value, dict) else value)
                for key, value in self.layer(source).items()}
        self.layers.setdefault(name.upper(), copy)
        self.order.append(copy)

    def cmd_layersetimage(self, layer, path):
        self.layer(layer)["image"] = unquote(path)

    def cmd_layersetascent(self, layer, value):
        self.layer(layer)["ascent"] = int(value, 0)

    def cmd_layersetlinespacingoffset(self, layer, value):
        self.layer(layer)["linespacing"] = int(value, 0)

    def cmd_layersetbaseorder(self, layer, value):
        self.layer(layer)["base"] = int(value, 0)

    def cmd_layersetoffset(self, layer, offset):
        values = self.ints(self.values(offset))
        if len(values) != 2:
            raise DescriptorError("Invalid Paramater Type")
        self.layer(layer)["offset"] = tuple(values)

    def cmd_layersetcolormult(self, layer, colour):
        values = [float(v) for v in self.values(colour)]
        if len(values) != 4:
            raise DescriptorError("Invalid Paramater Type")
        self.layer(layer)["colour"] = tuple(values)

    def _paired(self, chars, values):
        chars, values = self.chars(self.values(chars)), self.values(values)
        if len(chars) != len(values):
            raise DescriptorError("List Size Mismatch")
        return zip(chars, values)

    def cmd_layersetimagemap(self, layer, chars, rects):
        for c, rect in self._paired(chars, rects):
            if not isinstance(rect, list) or len(self.ints(rect)) != 4:
                raise DescriptorError("Invalid Paramater Type")
            self.layer(layer)["rects"][c] = tuple(self.ints(rect))

    def cmd_layersetcharoffsets(self, layer, chars, offsets):
        for c, offset in self._paired(chars, offsets):
            if not isinstance(offset, list) or len(self.ints(offset)) != 2:
                raise DescriptorError("Invalid Paramater Type")
            self.layer(layer)["offsets"][c] = tuple(self.ints(offset))

    def cmd_layersetcharwidths(self, layer, chars, widths):
        for c, width in self._paired(chars, widths):
            self.layer(layer)["widths"][c] = self.ints([width])[0]

    def cmd_layersetkerningpairs(self, layer, pairs, values):
        pairs, values = self.values(pairs), self.ints(self.values(values))
        if len(pairs) != len(values):
            raise DescriptorError("List Size Mismatch")
        for pair, value in zip(pairs, values):
            if len(pair) != 2:
                raise DescriptorError("Invalid Paramater Type")
            self.layer(layer)["kerning"][pair] = value
