#pragma once
// The images of the image lists, drawn by us: the models only say which list and which
// index. The tool bar's list ("ImageList") gets pictures that fit its buttons' captions,
// the goods tree's ("ImageListgoods") folders and goods; other lists a neutral sheet.

#include <QIcon>
#include <QPixmap>
#include <string>

#include "platform/basic_controls.h"

namespace zid {

QPixmap DrawImage(const std::string& listName, int index, int size = 16);
// Null icon when there is no list or the index is negative.
QIcon ImageIcon(const ImageList* list, int index);

}  // namespace zid
