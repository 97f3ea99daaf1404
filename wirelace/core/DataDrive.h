#pragma once
// The folder that holds a deployment's shared files: the fixed local configuration files
// under "run/no_configuration_directory/" and the fallback log file. It defaults to
// "/srv/wirelace"; programs and tests may move it.
#include <string>

namespace wirelace {

std::u16string dataDriveFolder();
void setDataDriveFolder(const std::u16string& folder);
// The folder, "/" and the relative path.
std::u16string onDataDrive(const std::u16string& relativePath);

} // namespace wirelace
