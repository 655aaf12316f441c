#pragma once

// The application-wide switch for tool tips (the "顯示工具提示" option): while
// it is off no widget of the program shows its hint.
void SetShowHint(bool on);
bool ShowHint();
