#include "datafiles.h"

std::string runPath(const std::string& file)
{
    return std::string(MURKWELL_RUN_DIR) + "/" + file;
}

tools::Bytes runFile(const std::string& file)
{
    return tools::readFile(runPath(file));
}

tools::Image runTexture(const std::string& file)
{
    return tools::decodePxt(runFile(file));
}
