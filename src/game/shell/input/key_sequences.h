// Recognises the screenshot key and the words that the developers type.
#pragma once

namespace input {

void RecordKey(int scan_code, bool pressed);

}  // namespace input
