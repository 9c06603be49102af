// Registers hot keys from the input's lines (key text, button name) in a
// dialog that holds buttons, then presses the keys that follow: no crash and
// no hang, whatever the texts and key codes.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/keycodes.h"
#include "engine/script/button.h"
#include "engine/script/modalwindow.h"
#include "engine/script/windowhost.h"

namespace {

// The input up to the first blank line: alternating key texts and names.
std::vector<std::string> Lines(const uint8_t*& data, size_t& size) {
    std::vector<std::string> lines;
    std::string line;
    while (size > 0) {
        const char c = static_cast<char>(*data++);
        --size;
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line.empty()) break;
        lines.push_back(line);
        line.clear();
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool hosted = [] {
        KS50::TWindowHost host;
        host.keyName = [](int32_t key) { return KS50::KeyCodeToName(key); };
        KS50::SetWindowHost(host);
        return true;
    }();
    (void)hosted;
    KS50::TModalWindow dialog;
    for (const char* name : {"ok", "cancel", "S"}) {
        auto* button = new KS50::TButton();
        button->SetName(name);
        dialog.AddChild(button, false);
    }
    const std::vector<std::string> lines = Lines(data, size);
    for (size_t i = 0; i < lines.size(); i += 2)
        dialog.RegisterHotkey(lines[i].c_str(), i + 1 < lines.size() ? lines[i + 1].c_str() : "");
    // The rest: key presses of five bytes, a little-endian code and modifiers.
    for (; size >= 5; data += 5, size -= 5) {
        const uint32_t bits = data[0] | data[1] << 8 | data[2] << 16 | uint32_t{data[3]} << 24;
        dialog.OnKeyDown(static_cast<int32_t>(bits), data[4]);
        dialog.OnChar(KS50::KString(reinterpret_cast<const char*>(data), 1));
    }
    return 0;
}
