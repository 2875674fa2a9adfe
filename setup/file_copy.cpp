#include "setup/file_copy.h"

#include <algorithm>
#include <cstring>

#include "setup/installer_dialogs.h"

namespace {

constexpr int kBlockSize = 2048;
constexpr size_t kPathLimit = 127;
constexpr int kDescriptionItem = 102;
constexpr int kSourceItem = 1001;
constexpr int kDestinationItem = 1002;

char copyBuffer[kBlockSize];

// The expansion handle of one source, closed on every way out of the copy. A handle that did not
// open (negative) is never closed.
class Expander {
 public:
  explicit Expander(HFILE opened) : handle(opened) {}
  Expander(const Expander&) = delete;
  Expander& operator=(const Expander&) = delete;
  ~Expander() {
    if (handle >= 0) LZClose(handle);
  }
  bool IsOpen() const { return handle >= 0; }
  HFILE Handle() const { return handle; }

 private:
  HFILE handle;
};

void ShowWriteError(HWND hDlg, const char* path) {
  char text[400];
  wsprintf(text,
           "Error writing %s. The disk may be full or write-protected; you may need to run Setup "
           "again for a proper installation.",
           path);
  MessageBox(hDlg, text, "Setup Error", MB_OK | MB_ICONSTOP);
}

void ShowReadError(HWND hDlg, int code) {
  char caption[32];
  wsprintf(caption, "Setup Error %i", code);
  MessageBox(hDlg, "Error writing file, you may need to run Setup again for a proper installation",
             caption, MB_OK | MB_ICONSTOP);
}

// The installed file is written under a temporary name of its own, made exclusively beside the
// destination, and takes its own name only once it is whole, so that a stop part-way leaves the
// old file (or none) rather than a torn one, and no other file is ever touched.
void DiscardTemporary(HFILE file, const char* path) {
  _lclose(file);
  dos::unlink(path);
}

// Rule D: the destination stays when it is newer than the source, date word first.
bool DestinationIsNewer(const char* path, unsigned sourceDate, unsigned sourceTime) {
  OFSTRUCT info;
  HFILE file = OpenFile(path, &info, OF_READ);
  unsigned date = 0, time = 0;
  if (file != HFILE_ERROR) {
    dos::_dos_getftime(file, &date, &time);
    _lclose(file);
  }
  return date > sourceDate || (date == sourceDate && time > sourceTime);
}

bool DestinationStays(HWND hDlg, const FileEntry* e, const char* path, unsigned date,
                      unsigned time) {
  switch (e->OverwriteMode) {
    case 'D':
      return DestinationIsNewer(path, date, time);
    case 'N':
      return true;
    case 'P': {
      char text[300];
      wsprintf(text, "%s already exists.\nDo you wish to overwrite it?", path);
      return MessageBox(hDlg, text, "File Already Exists", MB_YESNO | MB_ICONQUESTION) != IDYES;
    }
    default:
      return false;
  }
}

}  // namespace

int PercentOf(uint32_t bytesCopied, int32_t spaceRequired) {
  // Nothing to divide by: the whole installation is as good as done.
  if (spaceRequired <= 0) return 100;
  const double percent = static_cast<double>(bytesCopied) /
                         static_cast<double>(static_cast<uint32_t>(spaceRequired)) * 100.0;
  return percent >= 100.0 ? 100 : static_cast<int>(percent);
}

int CopyAllFiles(HWND hDlg) {
  for (FileEntry* e = FileList.Head; e != nullptr; e = e->Next) {
    // The shutdown may come at a question of this file's (its box then answers as Escape).
    if (CopyOneFile(hDlg, e) != CopyDone || shuttingDown != 0) return CopyCancelled;
  }
  DrawProgress(hDlg, 100);
  return CopyDone;
}

CopyResult CopyOneFile(HWND hDlg, FileEntry* e) {
  char source[128];
  wsprintf(source, "%s%s", SetupInfo.SourceDir, e->FileName);

  while (dos::access(source, 0) != 0) {
    char text[64];
    wsprintf(text, "Please insert disk #%d", e->DiskNumber);
    if (MessageBox(hDlg, text, "New Disk Needed", MB_OKCANCEL | MB_ICONSTOP) == IDCANCEL)
      return CopyCancelled;
  }

  OFSTRUCT info;
  dos::ftime stamp{};
  unsigned sourceDate = 0, sourceTime = 0;
  HFILE plain = OpenFile(source, &info, OF_READ);
  if (plain != HFILE_ERROR) {
    dos::getftime(plain, &stamp);
    dos::_dos_getftime(plain, &sourceDate, &sourceTime);
    _lclose(plain);
  }

  const Expander expander(LZOpenFile(source, &info, OF_READ));
  char expanded[128] = {};
  const int named = GetExpandedName(source, expanded);
  if (named == LZERROR_BADVALUE) {
    // The name stored in the compressed file is not one DOS could give the installed file.
    ShowReadError(hDlg, named);
    return CopyReadFailed;
  }
  char name[dos::MAXFILE] = {};
  char ext[dos::MAXEXT] = {};
  dos::fnsplit(expanded, nullptr, nullptr, name, ext);
  const char* target = e->IsSystemFile != 0 ? SetupInfo.SystemDir : SetupInfo.DestDir;

  // A longer path would be cut and the file written somewhere it was never meant to go. The
  // temporary beside it takes a name no longer than the room the path leaves.
  if (std::strlen(target) + 1 + std::strlen(name) + std::strlen(ext) > kPathLimit) {
    char text[400];
    wsprintf(text, "The destination of %s, %s\\%s%s, is longer than %d characters.", e->FileName,
             target, name, ext, static_cast<int>(kPathLimit));
    MessageBox(hDlg, text, "Setup", MB_OK | MB_ICONEXCLAMATION);
    return CopyReadFailed;
  }
  char destination[kPathLimit + 1];
  char temporary[kPathLimit + 1];
  wsprintf(destination, "%s\\%s%s", target, name, ext);
  wsprintf(temporary, "%s\\", target);

  SetDlgItemText(hDlg, kDescriptionItem, e->Description);
  SetDlgItemText(hDlg, kSourceItem, source);
  SetDlgItemText(hDlg, kDestinationItem, destination);

  const bool exists = dos::access(destination, 0) == 0;
  if (exists && DestinationStays(hDlg, e, destination, sourceDate, sourceTime)) {
    return CopyDone;
  }

  // DOS cannot replace a read-only file; finding that out after the copy would waste it.
  HFILE output = exists && dos::access(destination, 2) != 0
                     ? HFILE_ERROR
                     : static_cast<HFILE>(dos::creattemp(temporary, 0));
  if (output == HFILE_ERROR) {
    ShowWriteError(hDlg, destination);
    return CopyWriteFailed;
  }

  int n = 0;
  do {
    // A source that could not be opened for expansion fails here, at its first read.
    n = expander.IsOpen() ? LZRead(expander.Handle(), copyBuffer, kBlockSize) : expander.Handle();
    if (n < 0) {
      ShowReadError(hDlg, n);
      DiscardTemporary(output, temporary);
      return CopyReadFailed;
    }
    if (_lwrite(output, copyBuffer, static_cast<UINT>(n)) != static_cast<UINT>(n)) {
      ShowWriteError(hDlg, destination);
      DiscardTemporary(output, temporary);
      return CopyWriteFailed;
    }
    BytesCopied += static_cast<uint32_t>(n);
    PercentDone = static_cast<int16_t>(PercentOf(BytesCopied, SetupInfo.SpaceRequired));
    DrawProgress(hDlg, PercentDone);

    MSG msg;
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      if (CancelRequested != 0 || shuttingDown != 0) {
        DiscardTemporary(output, temporary);
        return CopyCancelled;
      }
    }
  } while (n == kBlockSize);

  dos::setftime(output, &stamp);
  _lclose(output);
  if (dos::rename(temporary, destination) != 0) {
    dos::unlink(temporary);
    ShowWriteError(hDlg, destination);
    return CopyWriteFailed;
  }
  return CopyDone;
}
