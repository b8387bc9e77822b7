/*
 * A proxy over QFileSystemModel that writes its own display text for the size, type and modified
 * columns and for all four horizontal headers. It leaves the name column, every other role, and
 * any other source model to the base class.
 */
#include "qt/chinese_files.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>

namespace zid {
namespace {

// These must match the source model's column order.
enum Column { kName, kSize, kType, kModified };

}  // namespace

QString ChineseFileSize(qint64 bytes) {
  if (bytes < 1024) return QString("%1 字节").arg(bytes);
  const char* units[] = {"KB", "MB", "GB", "TB"};
  double value = static_cast<double>(bytes);
  int unit = -1;
  // Divides by 1024 until the value is under 1024 or the unit reaches TB. 1536 bytes gives 1.5 KB,
  // and anything from 1024 TB up stays in TB.
  while (value >= 1024 && unit < 3) {
    value /= 1024;
    ++unit;
  }
  return QString("%1 %2").arg(value, 0, 'f', 1).arg(units[unit]);
}

QVariant ChineseFileModel::data(const QModelIndex& index, int role) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (!files || role != Qt::DisplayRole || index.column() == kName) {
    return QIdentityProxyModel::data(index, role);
  }
  const QFileInfo info = files->fileInfo(mapToSource(index));
  switch (index.column()) {
    // Folders show no size. The type is built from the suffix alone, not from the system's
    // file-type names.
    case kSize: return info.isDir() ? QString() : ChineseFileSize(info.size());
    case kType:
      if (info.isDir()) return QString("文件夹");
      return info.suffix().isEmpty() ? QString("文件") : info.suffix() + " 文件";
    case kModified: return info.lastModified().toString("yyyy-MM-dd HH:mm");
    default: return QIdentityProxyModel::data(index, role);
  }
}

QVariant ChineseFileModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
    return QIdentityProxyModel::headerData(section, orientation, role);
  }
  switch (section) {
    case kName: return QString("名称");
    case kSize: return QString("大小");
    case kType: return QString("类型");
    case kModified: return QString("修改日期");
    default: return QIdentityProxyModel::headerData(section, orientation, role);
  }
}

}  // namespace zid
