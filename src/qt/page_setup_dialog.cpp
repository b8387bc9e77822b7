/*
 * Shows a modal dialog for the report page's paper, orientation and margins, all kept in tenths of
 * a millimetre. The paper list holds each size in portrait as item data. The chosen orientation
 * decides whether width and height are swapped when the result is written back. Margin boxes show
 * millimetres with one decimal and are turned back into tenths on accept.
 */
#include "qt/page_setup_dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "qt/boxes.h"
#include "qt/report_texts.h"

namespace zid {
namespace {

namespace t = report_texts;

struct Paper {
  const char* name;
  int width;  // tenths of a millimetre, portrait
  int height;
};
// Sizes are stored portrait, short side first, so a page is matched only after its sides are
// sorted.
constexpr std::array<Paper, 6> kPapers = {{{"A3", 2970, 4200},
                                           {"A4", 2100, 2970},
                                           {"A5", 1480, 2100},
                                           {"B5", 1820, 2570},
                                           {"16开", 1840, 2600},
                                           {"Letter", 2159, 2794}}};

// Shown in millimetres, from 0 to 60 in steps of 0.5; for example, 125 tenths shows as 12.5.
QDoubleSpinBox* MarginBox(QWidget* parent, int tenths) {
  auto* box = new QDoubleSpinBox(parent);
  box->setDecimals(1);
  box->setRange(0, 60);
  box->setSingleStep(0.5);
  box->setValue(tenths / 10.0);
  return box;
}

int Tenths(const QDoubleSpinBox* box) {
  // Rounds to the nearest tenth so floating error cannot drop one: 12.5 becomes 125.5 and
  // truncates to 125.
  return static_cast<int>(box->value() * 10 + 0.5);
}

// The papers to choose from, the report's own selected (listed first when not a known one).
QComboBox* PaperBox(QWidget* parent, const ReportPage& page) {
  const int shortSide = std::min(page.width, page.height);
  const int longSide = std::max(page.width, page.height);
  auto* paper = new QComboBox(parent);
  for (const Paper& p : kPapers)
    paper->addItem(QString::fromUtf8(p.name), QSize(p.width, p.height));
  const auto known = std::find_if(kPapers.begin(), kPapers.end(), [&](const Paper& p) {
    return p.width == shortSide && p.height == longSide;
  });
  // A page matching no listed paper keeps its own size as an extra first entry. Its label comes
  // from the kCustomPaper pattern with the sides in millimetres, so 2000 by 3000 tenths shows 200
  // and 300.
  if (known == kPapers.end()) {
    paper->insertItem(0,
                      QString::fromUtf8(t::kCustomPaper).arg(shortSide / 10.0).arg(longSide / 10.0),
                      QSize(shortSide, longSide));
    paper->setCurrentIndex(0);
  } else {
    paper->setCurrentIndex(static_cast<int>(known - kPapers.begin()));
  }
  return paper;
}

}  // namespace

bool RunPageSetup(QWidget* parent, ReportPage& page) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QString::fromUtf8(t::kPageSetupCaption));
  SetDialogFrame(dialog);
  auto* layout = new QVBoxLayout(&dialog);

  QComboBox* paper = PaperBox(&dialog, page);
  auto* paperRow = new QFormLayout;
  paperRow->addRow(QString::fromUtf8(t::kPaper), paper);
  layout->addLayout(paperRow);

  auto* orientation = new QGroupBox(QString::fromUtf8(t::kOrientation), &dialog);
  auto* portrait = new QRadioButton(QString::fromUtf8(t::kPortrait), orientation);
  // Landscape is preselected only when width exceeds height, so a square page counts as portrait.
  auto* landscape = new QRadioButton(QString::fromUtf8(t::kLandscape), orientation);
  (page.width > page.height ? landscape : portrait)->setChecked(true);
  auto* orientationRow = new QHBoxLayout(orientation);
  orientationRow->addWidget(portrait);
  orientationRow->addWidget(landscape);
  layout->addWidget(orientation);

  auto* margins = new QGroupBox(QString::fromUtf8(t::kMargins), &dialog);
  auto* marginForm = new QFormLayout(margins);
  QDoubleSpinBox* top = MarginBox(margins, page.marginTop);
  QDoubleSpinBox* bottom = MarginBox(margins, page.marginBottom);
  QDoubleSpinBox* left = MarginBox(margins, page.marginLeft);
  QDoubleSpinBox* right = MarginBox(margins, page.marginRight);
  marginForm->addRow(QString::fromUtf8(t::kMarginTop), top);
  marginForm->addRow(QString::fromUtf8(t::kMarginBottom), bottom);
  marginForm->addRow(QString::fromUtf8(t::kMarginLeft), left);
  marginForm->addRow(QString::fromUtf8(t::kMarginRight), right);
  layout->addWidget(margins);

  auto* buttons = new QDialogButtonBox(&dialog);
  // The buttons carry the module's own captions instead of Qt's standard button texts.
  buttons->addButton(QString::fromUtf8(t::kOk), QDialogButtonBox::AcceptRole);
  buttons->addButton(QString::fromUtf8(t::kCancel), QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);

  // On cancel the page is left untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  const QSize size = paper->currentData().toSize();
  const bool across = landscape->isChecked();
  // Landscape swaps the portrait size: A4 (2100 by 2970) becomes width 2970 and height 2100.
  page.width = across ? size.height() : size.width();
  page.height = across ? size.width() : size.height();
  page.marginTop = Tenths(top);
  page.marginBottom = Tenths(bottom);
  page.marginLeft = Tenths(left);
  page.marginRight = Tenths(right);
  return true;
}

}  // namespace zid
