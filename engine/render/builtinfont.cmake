# Writes OUTPUT, a source file that keeps INPUT (the built-in vector font)
# as a byte array: cmake -DINPUT=... -DOUTPUT=... -P builtinfont.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Made at build time from assets/fonts/default.mvec.
#include \"engine/render/minivecfont.h\"

namespace KS50 {

namespace {
const uint8_t kBuiltInFont[${size}] = {
${bytes}
};
} // namespace

const uint8_t* GetBuiltInFontData() {
    return kBuiltInFont;
}

int32_t GetBuiltInFontSize() {
    return static_cast<int32_t>(sizeof kBuiltInFont);
}

} // namespace KS50
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
