/*
 * Keeps the owning lists of pills, bullets and blobs and fills the field over time. Pills come
 * from a timetable consulted through the game timer, which must exist before updatePills runs, and
 * large blobs are added whenever the total blob weight falls below a target that rises with game
 * time. New pills and blobs start on a circle around the origin, at a spot tested against the
 * shapes of the physics system. Objects marked dead stay in their list, and still count there,
 * until a purge deletes them, whereas culling removes objects by distance alone.
 */
#include "game/mkwgamefield.h"

#include "core/kor.h"
#include "foundation/dbgexception.h"
#include "foundation/rndtool.h"
#include "game/mkwgameobjects.h"
#include "physics/kinshape.h"
#include "physics/kinsystem.h"

#include <cmath>
#include <cstdint>
#include <new>

// Comes to 1000, from 800 and 600 as the sides of a right triangle. It has to be defined before
// the two distances below, which are computed from it in order of definition and come to 1016 and
// 1080.
const double fieldRadius = std::sqrt(800.0 * 800.0 + 600.0 * 600.0);
const double pillSpawnDistance = fieldRadius + 16.0;
const double blobSpawnDistance = fieldRadius + 80.0;

namespace
{
constexpr std::size_t MAX_LIST_SIZE = 1000;
constexpr double bulletCullDistance = 1600.0;
constexpr double blobCullDistance = 16000.0;

struct PillScheduleRow
{
    // A false flag leaves its bound unread, whatever number the row holds there. The period
    // divides the time, so it must not be 0.
    std::int32_t effectID;
    bool useFrom;
    bool useTo;
    std::int32_t from;
    std::int32_t to;
    std::int32_t period;
};

const PillScheduleRow pillSchedule[] = {
    {1, true, true, 5, 60, 20},       {2, true, true, 60, 120, 20},    {3, true, true, 120, 120, 20},
    {4, true, true, 120, 180, 20},    {5, true, true, 180, 240, 20},   {6, true, true, 240, 300, 20},
    {7, true, true, 300, 360, 20},    {8, true, true, 360, 420, 20},   {9, true, true, 480, 540, 20},
    {10, true, true, 540, 600, 20},   {11, true, true, 600, 660, 20},  {12, true, true, 660, 720, 20},
    {13, true, true, 720, 780, 20},   {14, true, true, 780, 840, 20},  {15, true, true, 840, 900, 20},
    {16, true, false, 900, 960, 20},  {17, true, false, 15, 0, 30},    {18, true, false, 20, 0, 30},
    {25, true, false, 10, 0, 30},     {26, true, false, 60, 0, 60},    {41, true, true, 15, 60, 20},
    {42, true, true, 60, 120, 20},    {43, true, true, 120, 120, 20},  {44, true, true, 120, 180, 20},
    {45, true, true, 180, 240, 20},   {46, true, true, 240, 300, 20},  {47, true, true, 300, 360, 20},
    {48, true, true, 360, 420, 20},   {49, true, true, 480, 540, 20},  {50, true, true, 540, 600, 20},
    {51, true, true, 600, 660, 20},   {52, true, true, 660, 720, 20},  {53, true, true, 720, 780, 20},
    {54, true, true, 780, 840, 20},   {55, true, true, 840, 900, 20},  {56, true, false, 900, 960, 20},
    {57, true, false, 30, 0, 30},     {58, true, false, 25, 0, 30},
};

std::vector<MKWPill*> fPills;
std::vector<MKWBullet*> fBullets;
std::vector<MKWBlob*> fBlobs;
MKWGameTimer* fGameTimer = nullptr;

bool isDue(const PillScheduleRow& row, std::int32_t t)
{
    // The start is inclusive and the end exclusive. The first row, from 5 to 60 with period 20, is
    // due at 20 and 40 but not at 60. Multiples count from time 0, not from the start of the row.
    return (!row.useFrom || t >= row.from) && (!row.useTo || t < row.to) && t % row.period == 0;
}

// Counts a blob together with all the blobs it can still split into: a medium one is 1 + 2 x 1 = 3
// and a large one 1 + 2 x 3 = 7. Each split therefore lowers the total by just 1, so breaking up a
// blob does not at once call for a new one.
int blobWeight(int sizeID)
{
    switch (sizeID)
    {
    case MKWSizeIDs::SMALL_SIZE:
        return 1;
    case MKWSizeIDs::MEDIUM_SIZE:
        return 3;
    case MKWSizeIDs::LARGE_SIZE:
        return 7;
    default:
        DBG_ERROR("unknown size ID.");
    }
}

int totalBlobWeight()
{
    int total = 0;
    for (const MKWBlob* blob : fBlobs)
        total += blobWeight(blob->sizeID());
    return total;
}

// Survivors keep their order; the others are deleted.
template <class Object, class Keep>
void sweep(std::vector<Object*>& list, Keep keep)
{
    std::vector<Object*> kept;
    for (Object* object : list)
    {
        if (keep(*object))
            kept.push_back(object);
        else
            delete object;
    }
    // Replaces the list in one step, which drops the pointers to the deleted objects.
    list.swap(kept);
}

template <class Object>
void clearFromBack(std::vector<Object*>& list)
{
    while (!list.empty())
    {
        // The pointer leaves the list before the object is deleted, so the list holds no dangling
        // entry while the destructor runs.
        Object* object = list.back();
        list.pop_back();
        delete object;
    }
}

// Changes only the objects listed now, and the factors of repeated calls multiply: 0.5 followed by
// 2 restores the old speeds, but nothing restores them after 0.
template <class Object>
void scaleVelocities(std::vector<Object*>& list, double factor)
{
    for (Object* object : list)
        object->shape()->setVelocity(factor * object->shape()->velocity());
}

bool isAlive(const MKWGameObject& object)
{
    return object.alive();
}

bool isWithin(const MKWGameObject& object, double distance)
{
    // Comparing squares avoids a square root. An object exactly at the distance counts as within
    // and is kept by the culls.
    return object.shape()->position().squaredLength() <= distance * distance;
}
} // namespace

std::vector<MKWPill*>& pills()
{
    return fPills;
}

std::vector<MKWBullet*>& bullets()
{
    return fBullets;
}

std::vector<MKWBlob*>& blobs()
{
    return fBlobs;
}

// The pointer is overwritten, so an existing timer has to be deleted first.
void createGameTimer(double time)
{
    MKWGameTimer* gameTimer = new (std::nothrow) MKWGameTimer{time};
    DBG_ASSERT(gameTimer);
    fGameTimer = gameTimer;
}

void deleteGameTimer()
{
    // Deleting null does nothing, so this may be called without a timer or twice in a row.
    delete fGameTimer;
    fGameTimer = nullptr;
}

MKWGameTimer* gameTimer()
{
    return fGameTimer;
}

bool pillsInvariant()
{
    return fGameTimer != nullptr && fPills.size() <= MAX_LIST_SIZE;
}

bool bulletsInvariant()
{
    return fBullets.size() <= MAX_LIST_SIZE;
}

void updatePills(double gameTime, double frameTime)
{
    // Existing pills are ticked first, so a pill spawned below gets its first tick in the next
    // call.
    for (MKWPill* pill : fPills)
        pill->tick(gameTime, frameTime);
    if (gameTime >= fGameTimer->time)
    {
        spawnPills(gameTime);
        // Counting on from the current time keeps two consultations at least a second apart. The
        // rounded second is then a new one each time, and no row fires twice for the same second.
        fGameTimer->time = gameTime + 1.0;
    }
}

void spawnPills(double gameTime)
{
    const std::int32_t t = static_cast<std::int32_t>(gameTime + 0.5);
    for (const PillScheduleRow& row : pillSchedule)
    {
        if (!isDue(row, t))
            continue;
        const KINVector position = findSpawnPosition(pillSpawnDistance, 16.0);
        fPills.push_back(createPill(row.effectID, position, KINVector(0.0, 0.0)));
    }
}

void purgePills()
{
    sweep(fPills, isAlive);
}

void drawPills()
{
    for (MKWPill* pill : fPills)
        pill->draw();
}

void scalePillVelocities(double factor)
{
    scaleVelocities(fPills, factor);
}

void clearPills()
{
    clearFromBack(fPills);
}

void tickBullets(double gameTime, double frameTime)
{
    for (MKWBullet* bullet : fBullets)
        bullet->tick(gameTime, frameTime);
}

void purgeBullets()
{
    sweep(fBullets, isAlive);
}

void cullBullets()
{
    sweep(fBullets, [](const MKWGameObject& bullet) { return isWithin(bullet, bulletCullDistance); });
}

void drawBullets()
{
    for (MKWBullet* bullet : fBullets)
        bullet->draw();
}

void clearBullets()
{
    clearFromBack(fBullets);
}

void updateBlobs(double gameTime, double frameTime)
{
    for (MKWBlob* blob : fBlobs)
        blob->tick(gameTime, frameTime);
    // At time 0 the target is 40. Starting from an empty list, five large blobs weigh 35, so a
    // sixth is added and the loop stops at 42.
    const int target = static_cast<int>(1.0 * gameTime + 40.0 + 0.5);
    while (totalBlobWeight() < target)
    {
        const int color = randomShellColor();
        const KINVector position = findSpawnPosition(blobSpawnDistance, 80.0);
        fBlobs.push_back(createBlob(MKWSizeIDs::LARGE_SIZE, color, position, KINVector(0.0, 0.0)));
    }
}

void purgeBlobs()
{
    sweep(fBlobs, isAlive);
}

void cullBlobs()
{
    sweep(fBlobs, [](const MKWGameObject& blob) { return isWithin(blob, blobCullDistance); });
}

void drawBlobs()
{
    for (MKWBlob* blob : fBlobs)
        blob->draw();
}

void scaleBlobVelocities(double factor)
{
    scaleVelocities(fBlobs, factor);
}

void clearBlobs()
{
    clearFromBack(fBlobs);
}

void splitBlob(const MKWBlob& blob)
{
    const KINVector v = blob.shape()->velocity();
    // A vector this short gives no dependable direction, so a blob practically at rest splits
    // across the line from the origin to its position, and both halves get speed 0.
    if (v.length() > 0.00001)
        splitBlobAlong(blob, v, v.length());
    else
        splitBlobAlong(blob, blob.shape()->position(), 0.0);
}

// Only adds the two halves: the blob itself is neither changed nor removed, and a small one yields
// nothing. Growing the list can invalidate iterators into blobs(), so do not call this from a loop
// that holds one.
void splitBlobAlong(const MKWBlob& blob, const KINVector& direction, double speed)
{
    int newSize = 0;
    switch (blob.sizeID())
    {
    case MKWSizeIDs::SMALL_SIZE:
        return;
    case MKWSizeIDs::MEDIUM_SIZE:
        newSize = MKWSizeIDs::SMALL_SIZE;
        break;
    case MKWSizeIDs::LARGE_SIZE:
        newSize = MKWSizeIDs::MEDIUM_SIZE;
        break;
    default:
        DBG_ERROR("Unknown size ID.");
    }
    const double r = blobRadius(newSize);
    const KINVector u = direction.normalized();
    const KINVector p = blob.shape()->position();
    // The halves sit at r to either side of the direction, 2r apart, so circles of radius r just
    // touch. Both keep the full speed but veer off by 45 degrees: at speed 100 along x, each gets
    // about 70.7 along x and 70.7 sideways, in opposite senses.
    MKWBlob* first = createBlob(newSize, blob.colorID(), p + r * u.rotated(PI / 2.0), speed * u.rotated(PI / 4.0));
    fBlobs.push_back(first);
    MKWBlob* second = createBlob(newSize, blob.colorID(), p + r * u.rotated(-PI / 2.0), speed * u.rotated(-PI / 4.0));
    fBlobs.push_back(second);
}

KINVector randomPointOnCircle(double radius)
{
    const double angle = randomTool()->uniformReal(0.0, 2.0 * PI);
    return KINVector(radius * std::cos(angle), radius * std::sin(angle));
}

KINVector findSpawnPosition(double distance, double radius)
{
    KINVector candidate = randomPointOnCircle(distance);
    const std::vector<KINShape*>& shapes = physics()->shapes();
    std::size_t i = 0;
    while (i < shapes.size())
    {
        const KINShape& s = *shapes[i];
        const double rs = s.radius();
        if ((candidate - s.position()).squaredLength() < rs * rs + radius * radius)
        {
            // Each rejected candidate widens the circle by 10 and draws a new angle, so the result
            // can lie farther out than requested: three rejections from 1080 end at 1110.
            distance += 10.0;
            candidate = randomPointOnCircle(distance);
            // The new candidate has not been tested against the shapes already passed, so the scan
            // starts over.
            i = 0;
        }
        else
            ++i;
    }
    return candidate;
}

int randomShellColor()
{
    // Both bounds can be drawn. Yellow and white are never chosen.
    switch (randomTool()->uniformInteger(0, 3))
    {
    case 0:
        return MKWColorIDs::RED;
    case 1:
        return MKWColorIDs::GREEN;
    case 2:
        return MKWColorIDs::BLUE;
    case 3:
        return MKWColorIDs::PURPLE;
    default:
        DBG_ERROR("Unknown choice.");
    }
}

int nearestBlobColor()
{
    if (fBlobs.empty())
        return randomShellColor();
    const MKWBlob* nearest = fBlobs.front();
    double nearestDistance = nearest->shape()->position().squaredLength();
    for (const MKWBlob* blob : fBlobs)
    {
        const double d = blob->shape()->position().squaredLength();
        // Squared distances order the blobs just as distances would. On a tie the earlier blob in
        // the list wins.
        if (d < nearestDistance)
        {
            nearest = blob;
            nearestDistance = d;
        }
    }
    return nearest->colorID();
}
