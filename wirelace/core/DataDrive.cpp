/*
 * Keeps one folder path for the whole process in a function-local static, built on first use,
 * which later path requests read afresh.
 */
#include "wirelace/core/DataDrive.h"

namespace wirelace {

namespace {

std::u16string& folder()
{
    static std::u16string current = u"/srv/wirelace";
    return current;
}

} // namespace

std::u16string dataDriveFolder()
{
    return folder();
}

void setDataDriveFolder(const std::u16string& newFolder)
{
    folder() = newFolder;
}

std::u16string onDataDrive(const std::u16string& relativePath)
{
    return folder() + u"/" + relativePath;
}

} // namespace wirelace
