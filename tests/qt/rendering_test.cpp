// Every shared dialog rendered: the widgets carry the models' texts, states and geometry,
// and follow the models' later changes.

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSet>
#include <cstdlib>
#include <functional>
#include <memory>

#include "dialogs/choose_db_fields.h"
#include "dialogs/choose_fields.h"
#include "dialogs/hint.h"
#include "dialogs/query_set.h"
#include "dialogs/select_bill.h"
#include "grids/column_grid.h"
#include "grids/db_grid.h"
#include "qt/bindings.h"
#include "qt/style.h"
#include "qt_fixture.h"

namespace zid {
namespace {

class Rendering : public QtTest {
 protected:
  // Walks the shown form and checks every control against its widget.
  void ExpectMatchesModel(Form& form) {
    FormView* view = ui.ViewOf(form);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Window()->isVisible());
    EXPECT_EQ(view->Window()->size(), QSize(form.Width(), form.Height()));
    Walk(form, [&](Control& c) {
      QWidget* w = WidgetOf(form, c);
      ASSERT_NE(w, nullptr) << c.Name();
      SCOPED_TRACE(c.Name() + " (" + c.Kind() + ")");
      EXPECT_EQ(w->isVisibleTo(view->Window()), c.Showing());
      EXPECT_EQ(w->isEnabled(), c.CanAct() || !c.Showing());
      const Rect& b = c.Bounds();
      if (c.GetAlign() == Align::None && std::string_view(c.Kind()) != "Label" &&
          std::string_view(c.Parent()->Kind()) != "ToolBar") {
        EXPECT_EQ(w->geometry(), QRect(b.left, b.top, b.width, b.height));
      }
      if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        EXPECT_EQ(button->text(), ToQString(c.Caption()));
      } else if (auto* label = qobject_cast<QLabel*>(w)) {
        EXPECT_EQ(label->text(), PlainCaption(c.Caption()));
        if (c.Showing()) {
          EXPECT_GE(label->width(), label->sizeHint().width());
        }
      } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        EXPECT_EQ(edit->text(), ToQString(c.Text()));
      } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        EXPECT_EQ(group->title(), PlainCaption(c.Caption()));
      }
    });
  }
  static void Walk(Control& c, const std::function<void(Control&)>& visit) {
    for (auto& child : c.Children()) {
      visit(*child);
      Walk(*child, visit);
    }
  }
  Form owner{"FrmOwner"};
};

TEST_F(Rendering, EveryDialogShowsItsModel) {
  TAdvColumnGrid grid("acg", 4, 3);
  grid.SetColumnHeader(1, "商品编码");
  grid.SetColumnHeader(2, "商品名称");
  TAdvDBGridEh dbGrid("dgd");
  dbGrid.AddColumn("f_djh", "单据号");
  dbGrid.AddColumn("f_zdrq", "制单日期");

  const std::vector<std::function<std::unique_ptr<Form>()>> makers = {
      [&] { return std::make_unique<TFrmSelectBill>(&owner); },
      [&] {
        auto f = std::make_unique<TFrmQuerySet>(&owner);
        f->Setup("", {{"商品编码", "s.f_spbm", true, true}, {"商品名称", "s.f_spmc", true, true}},
                 {}, "");
        return f;
      },
      [&] { return std::make_unique<TFrmChooseFields>(&owner, grid); },
      [&] { return std::make_unique<TFrmChooseDBFields>(&owner, dbGrid); },
      [&] { return std::make_unique<TFrmHint>(&owner); },
  };
  for (const auto& make : makers) {
    std::unique_ptr<Form> form = make();
    SCOPED_TRACE(form->Name());
    form->Show();
    Settle();
    ExpectMatchesModel(*form);
    // ZID_SCREENSHOT_DIR: where pictures of the dialogs go (the docs' screenshots).
    if (const char* shots = std::getenv("ZID_SCREENSHOT_DIR")) {
      ui.ViewOf(*form)->Window()->grab().save(
          QString("%1/dialog-%2.png").arg(shots, QString::fromStdString(form->Name())));
    }
    form.reset();  // the view lets go of a form destroyed while shown
    Settle();
  }
}

TEST_F(Rendering, WidgetsFollowModelChanges) {
  TFrmSelectBill form(&owner);
  form.Show();
  Settle();
  form.btnOk->SetCaption("选  择(&S)");
  form.btnCancel->SetEnabled(false);
  form.Panel1->SetHeight(80);
  form.SetClientSize(500, 400);
  Settle();
  ExpectMatchesModel(form);
  EXPECT_EQ(WidgetOf(form, *form.Panel1)->geometry(), QRect(0, 320, 500, 80));
  form.Panel1->Hide();
  EXPECT_FALSE(WidgetOf(form, *form.btnOk)->isVisibleTo(ui.ViewOf(form)->Window()));
  form.Hide();
  EXPECT_FALSE(ui.ViewOf(form)->Window()->isVisible());
}

// The busy window shows how far its command has got in the module's words, painted at once
// and without dispatching anything else: the command keeps the thread.
TEST_F(Rendering, BusyWindowShowsProgressWithoutDispatching) {
  BusyWindow busy(&owner, "正在处理，请稍候...");
  Settle();
  bool dispatched = false;
  QTimer::singleShot(0, qApp, [&dispatched] { dispatched = true; });
  busy.Progress(3, 20, "已处理商品 %n / %N");
  EXPECT_FALSE(dispatched);
  QWidget* window = ui.ViewOf(busy.Window())->Window();
  auto* bar = window->findChild<QProgressBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->format(), QString("已处理商品 3 / 20"));
  EXPECT_EQ(bar->value(), 3);
  EXPECT_EQ(bar->maximum(), 20);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_GE(window->height(), busy.Window().Height() + bar->height());
  // Shown again after a question, the window keeps room for the bar.
  busy.Hide();
  busy.Show();
  busy.Progress(20, 20, "已处理商品 %n / %N");
  EXPECT_EQ(bar->format(), QString("已处理商品 20 / 20"));
  EXPECT_GE(window->height(), busy.Window().Height() + bar->height());
  EXPECT_TRUE(dispatched);  // by the showing, as before
}

// A hatched shape leaves the form's colour between its lines; a solid one covers it.
TEST_F(Rendering, ShapesFillAsTheirBrushSays) {
  Form form("FrmShapes");
  form.SetClientSize(80, 40);
  form.SetColor(clWhite);
  Shape& solid = form.Add<Shape>("solid");
  solid.SetBounds({0, 0, 40, 40});
  Shape& hatched = form.Add<Shape>("hatched");
  hatched.SetBounds({40, 0, 40, 40});
  for (Shape* s : {&solid, &hatched}) s->SetBrushColor(Rgb(96, 96, 96));
  hatched.SetBrushStyle(BrushStyle::DiagCross);
  form.Show();
  Settle();
  auto colours = [&](Shape& s) {
    const QImage image = WidgetOf(form, s)->grab().toImage();
    QSet<QRgb> seen;
    for (int y = 5; y < 35; ++y)
      for (int x = 5; x < 35; ++x) seen.insert(image.pixel(x, y));
    return seen;
  };
  EXPECT_EQ(colours(solid).size(), 1);
  EXPECT_TRUE(colours(hatched).contains(QColor(Qt::white).rgb()));
  EXPECT_TRUE(colours(hatched).contains(QColor(96, 96, 96).rgb()));
  form.Hide();
}

TEST_F(Rendering, ReleasedFormsLetGoOfTheirWindow) {
  auto form = std::make_unique<Form>("FrmTemp");
  form->SetClientSize(200, 100);
  form->Show();
  ASSERT_NE(ui.ViewOf(*form), nullptr);
  form->Close();
  form->Release();
  EXPECT_EQ(ui.ViewOf(*form), nullptr);
  form.reset();
  Settle();  // the view goes on the next turn, touching nothing of the form
}

}  // namespace
}  // namespace zid
