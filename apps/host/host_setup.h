#pragma once
// What the desktop host sets up for the whole application before it shows a window.

#include <QString>

namespace zid {

// A Chinese (China) locale for every widget made from now on (calendars, dates, numbers),
// the module's default face as the application font, and Qt's own Chinese translations
// for its standard dialogs (file dialogs, buttons). False when the translations are not
// installed (the dialogs then speak English).
bool SetUpChineseDesktop();

// Where the host keeps its own settings (window size and place): beside the module's
// settings file.
QString HostSettingsFile();

}  // namespace zid
