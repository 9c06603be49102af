#pragma once
// Percent-encoding of text for query strings and movie variables.

#include "engine/base/kstring.h"

namespace KS50 {

// The text with space, the characters of the list below, control characters
// and every byte of a non-ASCII character replaced by "%" and two upper-case
// hexadecimal digits: " # $ % & + , / : ; < = > ? @ [ \ ] ^ ` { | }
KString UrlEncode(const KString& text);

} // namespace KS50
