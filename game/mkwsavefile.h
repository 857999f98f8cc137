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
    // Nothing was written: the file is no regular file, or neither a temporary file could be made
    // nor the file itself read and written.
    NOT_OPENED,
    NOT_RENAMED, // the temporary file was written but could not replace the file
    // The write in place failed and so did putting the old text back: the file may hold parts of both.
    NOT_RESTORED,
};

// The name is followed through symbolic links to the file it stands for. The text goes into a
// temporary file beside that file, with its mode, which is flushed to the disk and renamed over it;
// the folder is flushed after the rename. Where no temporary file can be made, the file is
// overwritten in place, provided its old text can be read first, and the old text is put back when
// the write fails. Nothing but a regular file is written.
MKWSaveResult saveTextFile(const std::string& fileName, const std::string& text);
