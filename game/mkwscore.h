#pragma once

// The high-score table of ten records, kept in "highscores.txt" in the working folder, and the
// score screen that shows it, or the name entry of a new high score, over forty twinkling stars.

#include "machines/eca.h"

#include <cstdint>
#include <string>
#include <vector>

class PXTLabel;
class PXTTransform;

// One row of the table: name, rank and score, each with its label under a node at its column.
class MKWScoreRecord
{
public:
    MKWScoreRecord(std::int32_t rank, const std::string& name, std::int32_t score);
    MKWScoreRecord(const MKWScoreRecord&) = delete;
    MKWScoreRecord& operator=(const MKWScoreRecord&) = delete;
    ~MKWScoreRecord() noexcept(false);

    // Sets the rank; its label follows with refreshRankText.
    void setRank(std::int32_t rank);
    void refreshRankText();
    // The rank, name and score columns of the row under the current transform.
    void draw();

    const std::string& name() const { return mName; }
    std::int32_t rank() const { return mRank; }
    std::int32_t score() const { return mScore; }
    const PXTLabel* rankLabel() const { return mRankLabel; }
    const PXTLabel* nameLabel() const { return mNameLabel; }
    const PXTLabel* scoreLabel() const { return mScoreLabel; }

    bool invariant() const;

private:
    std::string mName;
    std::int32_t mRank;
    std::int32_t mScore;
    PXTTransform* mNameNode = nullptr;
    PXTTransform* mRankNode = nullptr;
    PXTTransform* mScoreNode = nullptr;
    PXTLabel* mNameLabel = nullptr;
    PXTLabel* mRankLabel = nullptr;
    PXTLabel* mScoreLabel = nullptr;
};

// True when the game's score beats the lowest score of the table; equal is not enough.
class MKWIsHighscoreCondition : public ECACondition
{
public:
    bool operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;
};

// Reads the first ten records of "highscores.txt", highest score first (equal scores keep their
// order in the file), and builds the title and the plate. A missing file, fewer than ten records,
// a tenth score line without its line break or a score that is not a number stops the program.
void loadScoreTable();
// Enters the record (an empty name as "Anonymous") below every equal or higher score, drops the
// lowest of the eleven and rewrites the file.
void addHighscore(const std::string& name, std::int32_t score);
// Rewrites the file whole through a temporary file in the same folder, so that a failed write
// leaves the last table in place.
void saveScoreTable();
// The title and the ten rows on their plate; inside a frame.
void drawScoreTable();
void closeScoreTable();
// True when the first record's score is greater.
bool compareScores(const MKWScoreRecord* first, const MKWScoreRecord* second);
MKWScoreRecord* createScoreRecord(std::int32_t rank, const std::string& name, std::int32_t score);
// The records, highest score first, while the table is open.
const std::vector<MKWScoreRecord*>& scoreTable();
// The caller owns the new condition.
MKWIsHighscoreCondition* createIsHighscoreCondition();

// The stars, the table, the name entry and the score machine, started hidden.
void openScore();
// Closes them in the reverse order, after the score machine has ended.
void closeScore();
