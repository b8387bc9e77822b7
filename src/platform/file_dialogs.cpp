/*
 * Builds a request from the public fields and owner form's handle, copying the chosen path back on
 * OK.
 */
#include "platform/file_dialogs.h"

#include "platform/form.h"

namespace zid {

bool FileDialog::Execute() {
  FileDialogRequest r{
      OwnerForm() ? OwnerForm()->Handle() : 0, title, filter, defaultExt, initialDir, fileName};
  const bool ok = save_ ? Ui().SaveFile(r) : Ui().OpenFile(r);
  if (ok) fileName = r.fileName;
  return ok;
}

}  // namespace zid
