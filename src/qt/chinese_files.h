#pragma once
// The file dialogs' list in Chinese throughout: Qt's file model names folders, sizes and
// dates in the system locale's words and its own ("Folder", "bytes", English months)
// whatever translations are loaded, so the dialogs show it through this model, which
// writes those columns itself.

#include <QIdentityProxyModel>

namespace zid {

class ChineseFileModel : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

// A file's size as the list shows it: "512 字节", "1.5 KB", "3.2 MB", "1.1 GB".
QString ChineseFileSize(qint64 bytes);

}  // namespace zid
