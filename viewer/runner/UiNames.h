#pragma once
#include <QString>
#include <string>

namespace viewer {

// The form in which a script names a control by its caption or label: without the mnemonic
// ("(&A)" or a lone "&"), the shortcut after a tab, blanks, a trailing "..." or "…" and a trailing
// colon. "名        称:" and "添加子菜单项(&A)" read "名称" and "添加子菜单项".
QString PlainCaption(const QString& text);

// A text as one log line shows it: line breaks and tabs as "\n", "\r" and "\t".
std::string LogText(const QString& text);

}  // namespace viewer
