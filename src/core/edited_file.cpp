/*
 * Ties the text in an editor's boxes to a file and its encoding, which Open and Write record
 * together and Forget clears. Open turns the file's bytes into UTF-8 lines, and Write turns UTF-8
 * back into the remembered encoding, or the site's when there is none. The remembered file also
 * decides whether Write asks before it replaces something. Open and Write change both members only
 * once they have succeeded, so a refusal leaves the earlier state in force.
 */
#include "core/edited_file.h"

#include <system_error>

namespace bw {

std::string NameInFolder(const std::filesystem::path& file) {
  return file.filename().string() + " in " + file.parent_path().string();
}

FileEncoding EditedFile::SaveEncoding() const {
  // The remembered encoding wins, so a file opened as Windows-1252 stays so even after a UTF-8
  // site is chosen.
  if (encoding_) return *encoding_;
  return siteUtf8 && siteUtf8() ? FileEncoding::kUtf8 : FileEncoding::kWindows1252;
}

bool EditedFile::MayDropEdits(bool unsaved, const std::string& name, const std::function<bool()>& save) const {
  if (!unsaved || !prompts_.askUnsaved) return true;
  const std::string shown = name.empty() ? "without a name" : "\"" + name + "\"";
  switch (prompts_.askUnsaved("Unsaved " + kind_, "The " + kind_ + " " + shown + " has changes that are not saved.\nSave them?")) {
    case UnsavedChoice::kSave:
      // The caller may go on only if the save itself succeeded; a failed one keeps the edits.
      return save();
    case UnsavedChoice::kDiscard:
      return true;
    case UnsavedChoice::kCancel:
      break;
  }
  return false;
}

std::optional<std::vector<std::string>> EditedFile::Open(const std::filesystem::path& file) {
  auto lines = ReadRuleFileLines(file);
  if (!lines) {
    trace_("The " + kind_ + " file " + file.string() + " does not exist or cannot be read: nothing opened");
    return std::nullopt;
  }
  std::string all;
  for (const std::string& line : *lines) {
    all += line;
    all += '\n';
  }
  // The whole text is judged at once: one line that is not UTF-8 makes the entire file
  // Windows-1252, so its lines never mix encodings.
  const FileEncoding encoding = EncodingToOpen(all, siteUtf8 && siteUtf8());
  for (std::string& line : *lines) line = DecodeFileText(line, encoding);
  file_ = file;
  encoding_ = encoding;
  return lines;
}

void EditedFile::Forget() {
  file_.reset();
  encoding_.reset();
}

void EditedFile::Refuse(const std::string& text) const {
  std::string title = kind_ + " not saved";
  if (title[0] >= 'a' && title[0] <= 'z') title[0] = static_cast<char>(title[0] - 'a' + 'A');
  if (prompts_.showMessage) prompts_.showMessage(title, text);
}

bool EditedFile::Write(const std::filesystem::path& file, std::string_view text) {
  // Encoding comes before any access to the disk, so a character that does not fit leaves the
  // target untouched.
  const FileEncoding encoding = SaveEncoding();
  std::string bytes;
  if (const auto lacking = EncodeFileText(text, encoding, bytes)) {
    Refuse("The character " + DescribeCharacter(*lacking) + " cannot be written in " + EncodingName(encoding) +
           ", the encoding of this " + kind_ + " file. Nothing was saved; the boxes keep their text.");
    return false;
  }
  std::error_code ec;
  // This compares the files themselves, not the spelling of their paths. A target that does not
  // exist gives false here, and the exists test below then skips the question.
  const bool sameFile = file_ && std::filesystem::equivalent(file, *file_, ec);
  if (!sameFile && std::filesystem::exists(file, ec)) {
    // The folder shown now is the one written: another folder's file of that name, or another
    // file named in the label, is replaced only when the player says so.
    if (!prompts_.askYesNo || !prompts_.askYesNo("Replace confirmation", "The " + kind_ + " file " + NameInFolder(file) +
                                                                              " is not the one that was opened.\nReplace it?")) {
      return false;
    }
  }
  std::string why;
  if (!WriteFileAtomically(file, bytes, trace_, &why)) {
    Refuse("The " + kind_ + " file " + NameInFolder(file) + " could not be written: " + why +
           ". Nothing was saved; the boxes keep their text.");
    return false;
  }
  file_ = file;
  encoding_ = encoding;
  return true;
}

}  // namespace bw
