// Writes the game's data files into the folder it runs in.
//   murkwell_data RUN_FOLDER PREVIEW_FOLDER   every texture, sample and the track, and previews
//   murkwell_data --scores RUN_FOLDER         the first high-score table, unless one exists
#include "tools/assets.h"
#include "tools/highscores.h"

#include <cstring>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    try
    {
        if (argc == 3 && std::strcmp(argv[1], "--scores") == 0)
        {
            tools::writeScoreTableIfMissing(std::string(argv[2]) + "/" + tools::SCORE_FILE);
            return 0;
        }
        if (argc == 3)
        {
            tools::generateData(argv[1], argv[2]);
            return 0;
        }
        std::cerr << "usage: murkwell_data RUN_FOLDER PREVIEW_FOLDER | --scores RUN_FOLDER\n";
        return 2;
    }
    catch (const std::exception& e)
    {
        std::cerr << "murkwell_data: " << e.what() << "\n";
        return 1;
    }
}
