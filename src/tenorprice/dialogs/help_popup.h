#pragma once
// The shortcut help pop-up: a borderless note, centred on the screen and sized to its text,
// with a shadow along its right and bottom edges, closed by any key or any click.

#include <string>
#include <vector>

#include "platform/basic_controls.h"
#include "platform/form.h"

namespace zid {

class THelpPopup : public Form {
 public:
  THelpPopup(Form* owner, const std::vector<std::string>& lines);

  Shape* shpShadow;
  Panel* pnlFace;
  Label* lblText;
};

}  // namespace zid
