/*
 * Keeps the ten best scores in a text file and shows them on a screen driven by an event machine.
 * openScore makes the stars, loads and ranks the table, makes the name prompt, and then builds and
 * starts the machine, whose actions and process work on this shared file-level data. A draw event
 * paints the current state and the process animates it. Return during input passes the typed name
 * and the counter's value to addHighscore, which sorts, trims, renumbers and saves the table.
 * closeScore takes everything down again, the machine type first.
 */
#include "game/mkwscore.h"

#include "core/kor.h"
#include "core/korkeys.h"
#include "foundation/dbgexception.h"
#include "foundation/rndtool.h"
#include "game/mkwevent.h"
#include "game/mkwgraphics.h"
#include "game/mkwinput.h"
#include "game/mkwsavefile.h"
#include "game/mkwscorecounter.h"
#include "game/mkwscroll.h"
#include "game/mkwtimer.h"
#include "game/mkwtrace.h"
#include "graphics/pxtsprite.h"
#include "graphics/pxttext.h"
#include "graphics/pxttransform.h"
#include "platform/shared/regularfile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <utility>

namespace
{
// The table has this size between calls; addHighscore exceeds it by one for a moment. The file
// must hold at least as many records, and later ones are not read.
constexpr std::size_t fSCORE_RECORD_COUNT = 10;
constexpr float TABLE_WIDTH = 900.0f;
// The columns start at x = -450, -350 and 250, which leaves the score 200 units up to the table's
// right edge at 450.
constexpr float RANK_COLUMN_X = -TABLE_WIDTH / 2.0f;
constexpr float NAME_COLUMN_X = RANK_COLUMN_X + 100.0f;
constexpr float SCORE_COLUMN_X = NAME_COLUMN_X + 600.0f;
constexpr float PLATE_MARGIN = 40.0f;

constexpr const char* SCORE_FILE_NAME = "highscores.txt";
// Counted in bytes and applied when the file is read; addHighscore does not shorten a typed name,
// so a longer one loses its tail at the next load.
constexpr std::size_t NAME_LENGTH_LIMIT = 255;
const std::string ANONYMOUS_NAME = "Anonymous";

constexpr int TEXT_FONT_ID = 1;
constexpr int TITLE_FONT_ID = 2;
constexpr int STAR_SPRITE_TYPE_ID = 8;
constexpr int PLATE_SPRITE_TYPE_ID = 9;
const PXTColor RECORD_COLOR(0xFFFF0000u);
const PXTColor TITLE_COLOR(0xFF00FF00u);
const PXTColor BACKGROUND_COLOR(0xFF202040u);

constexpr std::size_t STAR_COUNT = 40;
constexpr double PI = 3.141592654;
const double TWO_PI = 2.0 * PI;

PXTLabel* createTextLabel(int fontID, const std::string& text, float anchorX, const PXTColor& color)
{
    PXTLibrary* library = graphicsLibrary();
    return createLabel(library, fontByID(fontID), library->blender(PXTBlender::ALPHA_BLENDING), text,
                       PXTUnitScalar(anchorX), PXTUnitScalar(0.5f), color);
}

// Leaves the transform stack as it found it, so it can be called under another pushed node, as the
// table's rows do.
void drawUnder(PXTTransform* node, PXTLabel* label)
{
    PXTLibrary* library = graphicsLibrary();
    library->pushTransform(node);
    label->draw();
    library->popTransform();
}
} // namespace

// A unit square of the plate texture, stretched to a box and its margin.
class MKWPlate
{
public:
    MKWPlate(const PXTVector& position, const PXTVector& size);
    MKWPlate(const MKWPlate&) = delete;
    MKWPlate& operator=(const MKWPlate&) = delete;
    // A destructor is noexcept unless told otherwise, and an exception leaving it would end the
    // program; this lets one raised by the assertion or by the library reach the caller.
    ~MKWPlate() noexcept(false);

    void draw();
    bool invariant() const;

private:
    PXTVector mPosition;
    PXTVector mSize;
    PXTTransform* mScalingNode = nullptr;
    PXTTransform* mTranslationNode = nullptr;
    PXTSprite* mSprite = nullptr;
};

MKWPlate::MKWPlate(const PXTVector& position, const PXTVector& size) : mPosition(position), mSize(size)
{
    PXTLibrary* library = graphicsLibrary();
    mSprite = createSprite(spriteTypeByID(PLATE_SPRITE_TYPE_ID), 0, 0);
    // The margin is added once to each dimension, not once per side: a box 900 wide gets a plate
    // 940 wide.
    mScalingNode = createScaling(library, PXTVector(size.x() + PLATE_MARGIN, size.y() + PLATE_MARGIN));
    mTranslationNode = createTranslation(library, position);
    DBG_ASSERT(invariant());
}

MKWPlate::~MKWPlate() noexcept(false)
{
    DBG_ASSERT(invariant());
    PXTLibrary* library = graphicsLibrary();
    library->destroy(mTranslationNode);
    library->destroy(mScalingNode);
    delete mSprite;
}

void MKWPlate::draw()
{
    PXTLibrary* library = graphicsLibrary();
    library->pushTransform(mScalingNode);
    library->pushTransform(mTranslationNode);
    mSprite->draw();
    library->popTransform();
    library->popTransform();
}

bool MKWPlate::invariant() const
{
    return mSprite && mScalingNode && mTranslationNode;
}

namespace
{
MKWPlate* createPlate(const PXTVector& position, const PXTVector& size)
{
    // With nothrow a failed allocation gives null, which the assertion catches; an exception from
    // the constructor still passes through. The other create functions here work the same way.
    MKWPlate* plate = new (std::nothrow) MKWPlate(position, size);
    DBG_ASSERT(plate);
    return plate;
}

void destroyPlate(MKWPlate* plate)
{
    DBG_ASSERT(plate);
    delete plate;
}
} // namespace

// ---- The table and its file

namespace
{
// Owns its records. Between calls they stand highest score first, with ranks equal to index + 1.
std::vector<MKWScoreRecord*> fScoreRecordVector;
PXTLabel* fTitleLabel = nullptr;
// Serves twice in a frame: drawScoreTable moves it to the title's place and then to that of each
// row in turn.
PXTTransform* fTitleNode = nullptr;
MKWPlate* fTablePlate = nullptr;

// Also false for a half-built table, so its being false does not prove that nothing is there;
// loadScoreTable therefore checks the vector separately.
bool scoreTableInvariant()
{
    return fTitleLabel && fTitleNode && fTablePlate && fScoreRecordVector.size() == fSCORE_RECORD_COUNT;
}

struct ScoreLine
{
    std::string name;
    std::int32_t score;
};

// A name line up to its line break, LF or CR LF; a CR that no LF follows is part of the name.
// Characters beyond the limit are read and dropped.
std::string readNameLine(std::istream& file)
{
    // The end of the file ends the loop as well, with whatever was read so far; readScoreFile
    // notices that by the stream's state.
    std::string name;
    char character = '\0';
    while (file.get(character) && character != '\n')
    {
        // peek leaves the LF in the stream, so the next get reads it and ends the loop: "Ann"
        // followed by CR LF gives "Ann".
        if (character == '\r' && file.peek() == '\n')
            continue;
        // The loop runs on past the limit, because the rest of a long name would otherwise be read
        // as the score.
        if (name.size() < NAME_LENGTH_LIMIT)
            name += character;
    }
    return name;
}

// The first ten records of the file, in file order.
std::vector<ScoreLine> readScoreFile()
{
    regularfile::InputStream file(SCORE_FILE_NAME);
    DBG_ASSERT(file.is_open());
    std::vector<ScoreLine> lines;
    while (lines.size() < fSCORE_RECORD_COUNT)
    {
        ScoreLine line{readNameLine(file), 0};
        // Text that is no number, or a number too large for 32 bits, sets the stream's fail state,
        // which the assertion below checks.
        file >> line.score;
        // Extraction stops right after the digits. Without skipping the line break the next name
        // would be read as empty; anything else behind the number is dropped too.
        file.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        // ignore sets the end-of-file state if it finds no LF, so even the tenth score line must
        // end in a line break, as saveScoreTable writes it.
        DBG_ASSERT(!file.eof());
        DBG_ASSERT(!file.fail());
        lines.push_back(std::move(line));
    }
    return lines;
}

// Highest score first; equal scores keep their order.
void sortScoreRecords()
{
    // Stability decides ties: a record just appended lands behind older ones with the same score.
    std::stable_sort(fScoreRecordVector.begin(), fScoreRecordVector.end(), compareScores);
}

// Needs the sorted vector. Equal scores still get different ranks, since the rank comes from the
// position alone. setRank changes just the number, so the label has to be refreshed after it.
void numberScoreRecords()
{
    for (std::size_t i = 0; i < fScoreRecordVector.size(); ++i)
    {
        fScoreRecordVector[i]->setRank(static_cast<std::int32_t>(i + 1));
        fScoreRecordVector[i]->refreshRankText();
    }
}

// Stands for the height of all rows, which relies on a row being as high as its score label; the
// three labels of a record share one font.
float scoreLabelHeights()
{
    float height = 0.0f;
    for (const MKWScoreRecord* record : fScoreRecordVector)
        height += record->scoreLabel()->height();
    return height;
}

std::string rankText(std::int32_t rank)
{
    return std::to_string(rank) + ".";
}

void destroyLastScoreRecord()
{
    // back() on an empty vector is undefined, so an empty table is turned into null for the
    // assertion to catch.
    MKWScoreRecord* scoreRecord = fScoreRecordVector.empty() ? nullptr : fScoreRecordVector.back();
    DBG_ASSERT(scoreRecord);
    delete scoreRecord;
    fScoreRecordVector.pop_back();
}
} // namespace

// The nodes hold the column positions alone; the row's height comes from the node that
// drawScoreTable pushes around draw. The table's records are made with rank 0, so their label
// reads "0." until numberScoreRecords runs.
MKWScoreRecord::MKWScoreRecord(std::int32_t rank, const std::string& name, std::int32_t score)
    : mName(name), mRank(rank), mScore(score)
{
    PXTLibrary* library = graphicsLibrary();
    mRankNode = createTranslation(library, PXTVector(RANK_COLUMN_X, 0.0f));
    mNameNode = createTranslation(library, PXTVector(NAME_COLUMN_X, 0.0f));
    mScoreNode = createTranslation(library, PXTVector(SCORE_COLUMN_X, 0.0f));
    mRankLabel = createTextLabel(TEXT_FONT_ID, rankText(mRank), 0.0f, RECORD_COLOR);
    mNameLabel = createTextLabel(TEXT_FONT_ID, mName, 0.0f, RECORD_COLOR);
    mScoreLabel = createTextLabel(TEXT_FONT_ID, std::to_string(mScore) + "p.", 0.0f, RECORD_COLOR);
    DBG_ASSERT(invariant());
}

MKWScoreRecord::~MKWScoreRecord() noexcept(false)
{
    destroyLabel(mRankLabel);
    destroyLabel(mNameLabel);
    destroyLabel(mScoreLabel);
    PXTLibrary* library = graphicsLibrary();
    library->destroy(mRankNode);
    library->destroy(mNameNode);
    library->destroy(mScoreNode);
}

void MKWScoreRecord::setRank(std::int32_t rank)
{
    mRank = rank;
}

void MKWScoreRecord::refreshRankText()
{
    mRankLabel->setText(rankText(mRank));
}

void MKWScoreRecord::draw()
{
    drawUnder(mRankNode, mRankLabel);
    drawUnder(mNameNode, mNameLabel);
    drawUnder(mScoreNode, mScoreLabel);
}

bool MKWScoreRecord::invariant() const
{
    return mNameNode && mRankNode && mScoreNode && mNameLabel && mRankLabel && mScoreLabel;
}

bool compareScores(const MKWScoreRecord* first, const MKWScoreRecord* second)
{
    // Has to be a strict comparison: with >= two equal scores would each come before the other,
    // which the sort does not allow.
    return first->score() > second->score();
}

MKWScoreRecord* createScoreRecord(std::int32_t rank, const std::string& name, std::int32_t score)
{
    MKWScoreRecord* scoreRecord = new (std::nothrow) MKWScoreRecord(rank, name, score);
    DBG_ASSERT(scoreRecord);
    return scoreRecord;
}

// Expects an empty table and a score file with ten complete records; the file need not be in
// order, as the records are sorted before they are numbered.
void loadScoreTable()
{
    DBG_ASSERT(!scoreTableInvariant());
    DBG_ASSERT(fScoreRecordVector.empty());
    // The whole file is read before anything is built, so a bad file leaves nothing behind.
    for (const ScoreLine& line : readScoreFile())
        fScoreRecordVector.push_back(createScoreRecord(0, line.name, line.score));
    sortScoreRecords();
    numberScoreRecords();

    fTitleLabel = createTextLabel(TITLE_FONT_ID, "Hall of fame", 0.5f, TITLE_COLOR);
    // A title wider than the columns widens the plate; the columns keep their places.
    const float width = std::max(fTitleLabel->width(), TABLE_WIDTH);
    fTablePlate = createPlate(PXTVector(0.0f, 0.0f), PXTVector(width, fTitleLabel->height() + scoreLabelHeights()));
    fTitleNode = graphicsLibrary()->createTransform();
    DBG_ASSERT(scoreTableInvariant());
}

// The table grows to eleven, is sorted, and loses its last record, which may be the new one: if
// the tenth score is 10, a new 10 lands eleventh and is deleted. Trimming has to come before
// saving, because saveScoreTable insists on ten records.
void addHighscore(const std::string& name, std::int32_t score)
{
    const std::string entered = name.empty() ? ANONYMOUS_NAME : name;
    fScoreRecordVector.push_back(createScoreRecord(0, entered, score));
    sortScoreRecords();
    destroyLastScoreRecord();
    numberScoreRecords();
    saveScoreTable();
}

// Writes two lines per record, name then score, which is the layout readScoreFile expects. Ranks
// are not stored, since loading works them out again.
void saveScoreTable()
{
    DBG_ASSERT(fSCORE_RECORD_COUNT == fScoreRecordVector.size());
    std::string text;
    for (const MKWScoreRecord* record : fScoreRecordVector)
        text += record->name() + "\n" + std::to_string(record->score()) + "\n";
    // A failed write is not reported; the last table stays in place. Only where the last table could
    // not be put back either, a trace line tells that the file may be damaged.
    const MKWSaveResult result = saveTextFile(SCORE_FILE_NAME, text);
    // NOT_OPENED and NOT_RENAMED mean that the file could not be used or replaced at all, so they
    // are asserted, unlike a failed write. The table in memory has already changed when
    // addHighscore gets here.
    DBG_ASSERT(result != MKWSaveResult::NOT_OPENED);
    DBG_ASSERT(result != MKWSaveResult::NOT_RENAMED);
    if (result == MKWSaveResult::NOT_RESTORED)
        postTraceLine(std::string("High scores not saved: ") + SCORE_FILE_NAME + " may be damaged.");
}

// Title and rows form one block centred on y = 0, with larger y toward the title. With a title 60
// high and ten rows of 30, the rows take 300: the title's centre is at 150, the first row's at 150
// - 30 - 15 = 105 and the last one's at -165, so the block spans 180 to -180.
void drawScoreTable()
{
    fTablePlate->draw();
    const float rowsHeight = scoreLabelHeights();
    const float titleHeight = fTitleLabel->height();
    // The first row's height is the step for all rows, and front() needs a table that is not
    // empty.
    const float rowHeight = fScoreRecordVector.front()->scoreLabel()->height();
    PXTLibrary* library = graphicsLibrary();

    setTranslation(library, fTitleNode, PXTVector(0.0f, rowsHeight / 2.0f));
    drawUnder(fTitleNode, fTitleLabel);

    float y = rowsHeight / 2.0f - titleHeight / 2.0f - rowHeight / 2.0f;
    for (MKWScoreRecord* record : fScoreRecordVector)
    {
        setTranslation(library, fTitleNode, PXTVector(0.0f, y));
        library->pushTransform(fTitleNode);
        record->draw();
        library->popTransform();
        y -= rowHeight;
    }
}

void closeScoreTable()
{
    DBG_ASSERT(scoreTableInvariant());
    destroyLabel(fTitleLabel);
    graphicsLibrary()->destroy(fTitleNode);
    destroyPlate(fTablePlate);
    while (!fScoreRecordVector.empty())
        destroyLastScoreRecord();
    // Clearing the pointers makes scoreTableInvariant false, which loadScoreTable requires before
    // the table can be loaded again.
    fTitleLabel = nullptr;
    fTitleNode = nullptr;
    fTablePlate = nullptr;
}

// Gives the live vector, not a copy: addHighscore reorders it and deletes a record, so pointers
// taken from it should not be kept across that call.
const std::vector<MKWScoreRecord*>& scoreTable()
{
    return fScoreRecordVector;
}

bool MKWIsHighscoreCondition::operator()(ECAMachine&)
{
    DBG_ASSERT(scoreTableInvariant());
    // A tie does not count, in line with addHighscore, which would drop the newcomer again: with a
    // tenth score of 100, 100 fails and 101 passes.
    return fScoreRecordVector.back()->score() < scoreCounter().value();
}

ECAClonable* MKWIsHighscoreCondition::clone() const
{
    return createIsHighscoreCondition();
}

MKWIsHighscoreCondition* createIsHighscoreCondition()
{
    MKWIsHighscoreCondition* isHighscore = new (std::nothrow) MKWIsHighscoreCondition;
    DBG_ASSERT(isHighscore);
    return isHighscore;
}

// ---- The score screen

namespace
{
// A star that grows from nothing to its size and back while it turns, then appears elsewhere.
class MKWStar
{
public:
    MKWStar();
    MKWStar(const MKWStar&) = delete;
    MKWStar& operator=(const MKWStar&) = delete;
    ~MKWStar() noexcept(false);

    void randomize();
    void tick();
    void draw();
    bool invariant() const;

private:
    PXTSprite* mSprite = nullptr;
    PXTTransform* mTranslationNode = nullptr;
    PXTTransform* mRotationNode = nullptr;
    PXTTransform* mScalingNode = nullptr;
    double mPhase = 0.0;
    double mRotation = 0.0;
    double mPhaseSpeed = 0.0;
    double mRotationSpeed = 0.0;
    double mSize = 0.0;
};

MKWStar::MKWStar()
{
    PXTLibrary* library = graphicsLibrary();
    mScalingNode = library->createTransform();
    mRotationNode = library->createTransform();
    mTranslationNode = library->createTransform();
    mSprite = createSprite(spriteTypeByID(STAR_SPRITE_TYPE_ID), 0, 0);
    randomize();
    DBG_ASSERT(invariant());
}

MKWStar::~MKWStar() noexcept(false)
{
    DBG_ASSERT(invariant());
    delete mSprite;
    PXTLibrary* library = graphicsLibrary();
    library->destroy(mScalingNode);
    library->destroy(mRotationNode);
    library->destroy(mTranslationNode);
}

// Starts a new life at phase 0, where the size is zero, so the jump to another place is not seen.
// At 0.01 to 0.05 per tick the phase needs roughly 314 down to 63 ticks to reach PI. The scaling
// and rotation nodes are not touched here; tick writes them.
void MKWStar::randomize()
{
    RNDTool* random = randomTool();
    mPhase = 0.0;
    mPhaseSpeed = random->uniformReal(0.01, 0.05);
    mRotation = random->uniformReal(0.0, TWO_PI);
    mRotationSpeed = random->uniformReal(-0.01, 0.01);
    mSize = random->uniformReal(200.0, 500.0);
    const double x = random->uniformReal(-800.0, 800.0);
    const double y = random->uniformReal(-600.0, 600.0);
    setTranslation(graphicsLibrary(), mTranslationNode, PXTVector(static_cast<float>(x), static_cast<float>(y)));
    const PXTSpriteType* spriteType = spriteTypeByID(STAR_SPRITE_TYPE_ID);
    const std::int32_t column = random->uniformInteger(0, spriteType->frameColumnCount() - 1);
    const std::int32_t row = random->uniformInteger(0, spriteType->frameRowCount() - 1);
    mSprite->setFrame(column, row);
}

void MKWStar::tick()
{
    mPhase += mPhaseSpeed;
    // Checked before the size is worked out, because the sine turns negative beyond PI. After
    // randomize the phase is 0, so this tick gives size 0.
    if (mPhase > PI)
        randomize();
    // Half a sine wave over the star's life: a star of size 400 measures 0 at phase 0, 400 at PI /
    // 2 and 0 again near PI.
    const float s = static_cast<float>(std::sin(mPhase) * mSize);
    PXTLibrary* library = graphicsLibrary();
    setScaling(library, mScalingNode, PXTVector(s, s));
    mRotation += mRotationSpeed;
    // One correction is enough, as the angle changes by at most 0.01 per tick; it stays between 0
    // and TWO_PI.
    if (mRotation < 0.0)
        mRotation += TWO_PI;
    if (mRotation > TWO_PI)
        mRotation -= TWO_PI;
    setRotation(library, mRotationNode, static_cast<float>(mRotation));
}

void MKWStar::draw()
{
    PXTLibrary* library = graphicsLibrary();
    // The order of the pushes matters: scaling and translation do not commute, so swapping them
    // would change where the star appears.
    library->pushTransform(mScalingNode);
    library->pushTransform(mRotationNode);
    library->pushTransform(mTranslationNode);
    mSprite->draw();
    library->popTransform();
    library->popTransform();
    library->popTransform();
}

bool MKWStar::invariant() const
{
    return mSprite && mTranslationNode && mRotationNode && mScalingNode;
}

// The screen's machine, timing its draws and ticks.
class MKWScoreMachine : public ECAMachine
{
public:
    explicit MKWScoreMachine(ECAMachineType* type);
    ~MKWScoreMachine() noexcept(false) override;

    ECAClonable* clone() const override;

    MKWTimer& drawTimer() { return *mDrawTimer; }
    MKWTimer& tickTimer() { return *mTickTimer; }

private:
    MKWTimer* mDrawTimer;
    MKWTimer* mTickTimer;
};

MKWScoreMachine::MKWScoreMachine(ECAMachineType* type) : ECAMachine(type)
{
    mDrawTimer = openTimer("Draw score timer");
    mTickTimer = openTimer("Tick score timer");
    DBG_ASSERT(invariant());
}

MKWScoreMachine::~MKWScoreMachine() noexcept(false)
{
    DBG_ASSERT(invariant());
    closeTimer(mDrawTimer);
    closeTimer(mTickTimer);
}

// Goes through the constructor, so the copy opens timers of its own and each machine closes just
// those it opened.
ECAClonable* MKWScoreMachine::clone() const
{
    MKWScoreMachine* clone = new (std::nothrow) MKWScoreMachine(type());
    DBG_ASSERT(clone);
    return clone;
}

std::vector<MKWStar*> fStarVector;

PXTLabel* fCongratulationLabel = nullptr;
PXTLabel* fInputLabel = nullptr;
PXTTransform* fCongratulationNode = nullptr;
PXTTransform* fInputNode = nullptr;
MKWPlate* fInputPlate = nullptr;

ECAProcess* scoreProcess = nullptr;
ECAAction* drawScore = nullptr;
ECAAction* updateScoreTable = nullptr;
ECAAction* clearCharacterBuffer = nullptr;
// States are told apart by address: drawScoreScreen compares the machine's current state with
// these pointers.
ECAState* SCORE_HIDDEN = nullptr;
ECAState* SCORE_TABLE = nullptr;
ECAState* SCORE_INPUT = nullptr;
ECAState* SCORE_FINAL = nullptr;
ECAMachineType* fScoreMachineType = nullptr;

bool scoreInputInvariant()
{
    return fCongratulationLabel && fInputLabel && fCongratulationNode && fInputNode && fInputPlate;
}

MKWStar* createStar()
{
    MKWStar* star = new (std::nothrow) MKWStar;
    DBG_ASSERT(star);
    return star;
}

void openScoreInput()
{
    DBG_ASSERT(!scoreInputInvariant());
    fCongratulationLabel =
        createTextLabel(TEXT_FONT_ID, "Congratulations! New highscore, please enter your name.", 0.5f, TITLE_COLOR);
    fInputLabel = createTextLabel(TEXT_FONT_ID, "><", 0.5f, TITLE_COLOR);
    const float h1 = fCongratulationLabel->height();
    const float h2 = fInputLabel->height();
    const float w = fCongratulationLabel->width();
    PXTLibrary* library = graphicsLibrary();
    fCongratulationNode = createTranslation(library, PXTVector(0.0f, (h1 + h2) * 0.25f));
    fInputNode = createTranslation(library, PXTVector(0.0f, -(h1 + h2) * 0.25f));
    fInputPlate = createPlate(PXTVector(0.0f, 0.0f), PXTVector(w, h1 + h2));
    DBG_ASSERT(scoreInputInvariant());
}

void updateScoreInput()
{
    DBG_ASSERT(scoreInputInvariant());
    fInputLabel->setText(">" + characterBuffer() + "<");
    DBG_ASSERT(scoreInputInvariant());
}

void closeScoreInput()
{
    DBG_ASSERT(scoreInputInvariant());
    destroyPlate(fInputPlate);
    PXTLibrary* library = graphicsLibrary();
    library->destroy(fCongratulationNode);
    library->destroy(fInputNode);
    destroyLabel(fCongratulationLabel);
    destroyLabel(fInputLabel);
    fInputPlate = nullptr;
    fCongratulationNode = nullptr;
    fInputNode = nullptr;
    fCongratulationLabel = nullptr;
    fInputLabel = nullptr;
}

// The cast holds because startScoreMachine starts this machine type from an MKWScoreMachine. The
// draw transitions lead back to their own state, so currentState tells which page to paint. Later
// items cover earlier ones: stars, scroll texts, plate, then text.
void drawScoreScreen(ECAMachine& machine)
{
    MKWScoreMachine& scoreMachine = static_cast<MKWScoreMachine&>(machine);
    scoreMachine.drawTimer().begin();
    PXTLibrary* library = graphicsLibrary();
    library->beginFrame(space());
    clearTarget(BACKGROUND_COLOR);
    for (MKWStar* star : fStarVector)
        star->draw();
    drawScrollTexts();
    if (machine.currentState() == SCORE_TABLE)
        drawScoreTable();
    else if (machine.currentState() == SCORE_INPUT)
    {
        fInputPlate->draw();
        drawUnder(fCongratulationNode, fCongratulationLabel);
        drawUnder(fInputNode, fInputLabel);
    }
    library->endFrame();
    scoreMachine.drawTimer().end();
}

class MKWDrawScoreAction : public ECAAction
{
public:
    MKWDrawScoreAction() { DBG_ASSERT(invariant()); }
    ~MKWDrawScoreAction() noexcept(false) override { DBG_ASSERT(invariant()); }
    void operator()(ECAMachine& machine) override { drawScoreScreen(machine); }
    ECAClonable* clone() const override;
};

// Takes name and score at the moment Return arrives. The character buffer stays filled afterwards;
// it is emptied on the way into the next input.
class MKWUpdateScoreTableAction : public ECAAction
{
public:
    MKWUpdateScoreTableAction() { DBG_ASSERT(invariant()); }
    ~MKWUpdateScoreTableAction() noexcept(false) override { DBG_ASSERT(invariant()); }
    void operator()(ECAMachine&) override { addHighscore(characterBuffer(), scoreCounter().value()); }
    ECAClonable* clone() const override;
};

class MKWClearCharacterBufferAction : public ECAAction
{
public:
    MKWClearCharacterBufferAction() { DBG_ASSERT(invariant()); }
    ~MKWClearCharacterBufferAction() noexcept(false) override { DBG_ASSERT(invariant()); }
    void operator()(ECAMachine&) override { emptyCharacterBuffer(); }
    ECAClonable* clone() const override;
};

// The screen's tick while it is shown: scroll texts, stars and the typed name.
class MKWScoreProcess : public ECAProcess
{
public:
    MKWScoreProcess() { DBG_ASSERT(invariant()); }
    ~MKWScoreProcess() noexcept(false) override { DBG_ASSERT(invariant()); }
    void operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;
};

void MKWScoreProcess::operator()(ECAMachine& machine)
{
    MKWTimer& tickTimer = static_cast<MKWScoreMachine&>(machine).tickTimer();
    tickTimer.begin();
    updateScrollTexts();
    for (MKWStar* star : fStarVector)
        star->tick();
    // SCORE_TABLE shares this process, so the prompt is updated there too, although it is not
    // drawn; the prompt must therefore exist whenever either state is active.
    updateScoreInput();
    tickTimer.end();
}

MKWDrawScoreAction* createDrawScoreAction()
{
    // The local variable hides the file-level pointer of the same name, which buildScoreMachine
    // sets. A clone made through this function is thus not the object that closeScore deletes. The
    // three functions below do the same.
    MKWDrawScoreAction* drawScore = new (std::nothrow) MKWDrawScoreAction;
    DBG_ASSERT(drawScore);
    return drawScore;
}

MKWUpdateScoreTableAction* createUpdateScoreTableAction()
{
    MKWUpdateScoreTableAction* updateScoreTable = new (std::nothrow) MKWUpdateScoreTableAction;
    DBG_ASSERT(updateScoreTable);
    return updateScoreTable;
}

MKWClearCharacterBufferAction* createClearCharacterBufferAction()
{
    MKWClearCharacterBufferAction* clearCharacterBuffer = new (std::nothrow) MKWClearCharacterBufferAction;
    DBG_ASSERT(clearCharacterBuffer);
    return clearCharacterBuffer;
}

MKWScoreProcess* createScoreProcess()
{
    MKWScoreProcess* scoreProcess = new (std::nothrow) MKWScoreProcess;
    DBG_ASSERT(scoreProcess);
    return scoreProcess;
}

ECAClonable* MKWDrawScoreAction::clone() const
{
    return createDrawScoreAction();
}

ECAClonable* MKWUpdateScoreTableAction::clone() const
{
    return createUpdateScoreTableAction();
}

ECAClonable* MKWClearCharacterBufferAction::clone() const
{
    return createClearCharacterBufferAction();
}

ECAClonable* MKWScoreProcess::clone() const
{
    return createScoreProcess();
}

void buildScoreMachine()
{
    scoreProcess = createScoreProcess();
    ECAEvent* quit = eventByID(QUIT_EVENT);
    ECAEvent* showTable = eventByID(SHOW_SCORE_TABLE_EVENT);
    ECAEvent* hideTable = eventByID(HIDE_SCORE_TABLE_EVENT);
    ECAEvent* startInput = eventByID(START_SCORE_INPUT_EVENT);
    ECAEvent* stopInput = eventByID(STOP_SCORE_INPUT_EVENT);
    ECAEvent* draw = eventByID(DRAW_SCORE_EVENT);
    ECAEvent* returnDown = eventByID(KEY_DOWN_EVENT_BASE + KEY_RETURN);
    drawScore = createDrawScoreAction();
    updateScoreTable = createUpdateScoreTableAction();
    clearCharacterBuffer = createClearCharacterBufferAction();

    ECAAction* none = &nullAction();
    // The hidden and final states get the null process, so stars and scroll texts stand still
    // while the screen is not shown.
    SCORE_HIDDEN = createState(none, none, &nullProcess(), 0.0);
    SCORE_TABLE = createState(none, none, scoreProcess, 0.0);
    SCORE_INPUT = createState(none, none, scoreProcess, 0.0);
    SCORE_FINAL = createState(none, none, &nullProcess(), 0.0);

    ECACondition* always = &tautology();
    fScoreMachineType = createMachineType({SCORE_HIDDEN, SCORE_TABLE, SCORE_INPUT, SCORE_FINAL},
                                          {quit, showTable, hideTable, startInput, stopInput, draw, returnDown},
                                          {always}, {none, drawScore, updateScoreTable, clearCharacterBuffer},
                                          SCORE_HIDDEN, SCORE_FINAL);
    // The hidden state has no draw transition, so a draw event paints nothing there. Input ends by
    // Return, which goes on to the table with the new record, or by quit; the hide event acts on
    // the table page alone. Every condition is the tautology, so nothing here checks that the
    // score qualifies: one too low is dropped by addHighscore.
    const ECATransition transitions[] = {
        {SCORE_HIDDEN, showTable, always, none, SCORE_TABLE},
        {SCORE_HIDDEN, startInput, always, clearCharacterBuffer, SCORE_INPUT},
        {SCORE_HIDDEN, quit, always, none, SCORE_FINAL},
        {SCORE_TABLE, draw, always, drawScore, SCORE_TABLE},
        {SCORE_TABLE, hideTable, always, none, SCORE_HIDDEN},
        {SCORE_TABLE, quit, always, none, SCORE_FINAL},
        {SCORE_INPUT, draw, always, drawScore, SCORE_INPUT},
        {SCORE_INPUT, returnDown, always, updateScoreTable, SCORE_TABLE},
        {SCORE_INPUT, quit, always, none, SCORE_FINAL},
    };
    for (const ECATransition& transition : transitions)
        fScoreMachineType->addTransition(transition);
}

void startScoreMachine()
{
    // The prototype and its timers end with this function.
    const MKWScoreMachine prototype(fScoreMachineType);
    startMachine(prototype);
}

} // namespace

// The machine comes last because its process and draw action use the stars, the table and the
// prompt. The loop fills the stars up to forty rather than adding forty.
void openScore()
{
    while (fStarVector.size() < STAR_COUNT)
        fStarVector.push_back(createStar());
    loadScoreTable();
    openScoreInput();
    buildScoreMachine();
    startScoreMachine();
}

// To be called once no score machine runs any more, since its actions and process use what is
// destroyed here. The machine type goes first, as it was built from the states and actions, then
// the states, which were built with the process, and then the actions and the process themselves.
void closeScore()
{
    destroyMachineType(fScoreMachineType);
    fScoreMachineType = nullptr;
    destroyState(SCORE_HIDDEN);
    destroyState(SCORE_TABLE);
    destroyState(SCORE_INPUT);
    destroyState(SCORE_FINAL);
    SCORE_HIDDEN = SCORE_TABLE = SCORE_INPUT = SCORE_FINAL = nullptr;
    // Deleting null does nothing, so the assertion is what shows a second close or one without
    // openScore.
    DBG_ASSERT(drawScore);
    delete drawScore;
    drawScore = nullptr;
    DBG_ASSERT(updateScoreTable);
    delete updateScoreTable;
    updateScoreTable = nullptr;
    DBG_ASSERT(clearCharacterBuffer);
    delete clearCharacterBuffer;
    clearCharacterBuffer = nullptr;
    DBG_ASSERT(scoreProcess);
    delete scoreProcess;
    scoreProcess = nullptr;
    closeScoreInput();
    closeScoreTable();
    while (!fStarVector.empty())
    {
        MKWStar* star = fStarVector.back();
        DBG_ASSERT(star);
        delete star;
        fStarVector.pop_back();
    }
}
