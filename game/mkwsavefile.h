#pragma once

// Replacing the whole text of a file. Only through a temporary file does a failed write or a power
// cut leave either the old text or the new one. A file overwritten in place gets its old text back
// after a failed write, unless that write fails too, and a power cut while it is written can leave
// parts of both.

#include <string>

enum class MKWSaveResult
{
    SAVED,
    NOT_WRITTEN, // the old text stays
    NOT_OPENED,  // neither a temporary file nor the file itself could be opened for writing
    NOT_RENAMED, // the temporary file was written but could not replace the file
};

// The name is followed through symbolic links to the file it stands for. The text goes into a
// temporary file beside that file, with its mode, which is flushed to the disk and renamed over it;
// the folder is flushed after the rename. Where no temporary file can be made, or the file is no
// regular file, the file is overwritten in place, and its old text is put back when that fails.
MKWSaveResult saveTextFile(const std::string& fileName, const std::string& text);
