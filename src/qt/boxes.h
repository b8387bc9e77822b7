#pragma once
// The boxes UiServices asks for: message boxes (standard and flat), the flat input box and
// the flat choice box. Each runs modally over `parent` and returns the user's answer.

#include <QWidget>

#include "platform/ui_services.h"

namespace zid {

MsgAnswer RunMessageBox(QWidget* parent, const MessageBoxRequest& request);
bool RunInputBox(QWidget* parent, InputRequest& request);
bool RunChoiceBox(QWidget* parent, ChoiceRequest& request);
// "文本文档 [*.txt]|*.txt|..." as a Qt name filter list ("文本文档 [*.txt] (*.txt);;..."),
// ending in every file when the list has no such entry.
QString ToQtFilter(const std::string& filter);
// A modal dialog's frame: a title and a close box, no minimise, maximise or help buttons.
void SetDialogFrame(QWidget& dialog);

}  // namespace zid
