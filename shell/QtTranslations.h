#pragma once
#include <string>

// Qt's own texts in the plug-in's windows (the standard buttons of message boxes, the file,
// font and colour choosers) in Chinese, as every text of the plug-in is: Qt's translation
// "qtbase_zh_CN" (Debian's qt6-translations-l10n), installed into the Qt application the plug-in
// runs in while it runs, whether that application is the host's own or the one the plug-in made.
namespace xui {

// The folder Qt keeps its translations in (QLibraryInfo::TranslationsPath).
std::string QtTranslationsFolder();
// Installs Qt's Chinese translation from `folder` into the running QApplication, once; true when
// it is installed. Nothing, and no error, without a QApplication (no window of the plug-in can
// exist), when the translation is missing or unreadable (Qt's texts stay English), or when the
// host's application translates Qt's texts already (its own choice of language stays).
bool InstallQtTranslations(const std::string& folder);
// Removes and destroys what InstallQtTranslations installed: at teardown, while the application
// still runs and before the module goes away.
void RemoveQtTranslations();
// True while the plug-in's translation is installed.
bool QtTranslationsInstalled();

}  // namespace xui
