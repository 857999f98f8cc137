#include "tests/game/playfixture.h"

#include "game/mkwevent.h"
#include "game/mkwgamecircle.h"
#include "game/mkwgameclock.h"
#include "game/mkwgamefield.h"
#include "game/mkwgamemachine.h"
#include "game/mkwgameobjects.h"
#include "physics/kinshape.h"

#include <cmath>

namespace
{
using PlayPace = PlayField;

struct PaceCase
{
    double frameSeconds;
    // Wall seconds per second of game time: frames longer than 0.1 s count as 0.1 s.
    double wallPerGameSecond;
};

// Nobody fires: a large blob (mass 6) starts at rest 1080 from the centre and falls under a force
// of 15, so at 2.5 units/s² it covers the 800 units to the shield's edge (200 + 80) in
// sqrt(2 x 800 / 2.5) = 25.3 s of game time, arriving at about 63 units/s.
TEST_F(PlayPace, FirstBlobReachesTheShieldAfterAboutTwentyFiveSecondsOfGameTime)
{
    const PaceCase cases[] = {{1.0 / 28.0, 1.0}, {0.25, 2.5}};
    for (const PaceCase& c : cases)
    {
        SCOPED_TRACE(c.frameSeconds);
        post(START_GAME_EVENT);
        updateMachines(1.0 / 60.0);
        double wall = 0.0;
        double fastest = 0.0;
        while (shield().circle().target() >= 200.0f && wall < 120.0)
        {
            for (MKWBlob* blob : blobs())
            {
                if (blob->shape()->position().length() < 600.0)
                    fastest = std::fmax(fastest, blob->shape()->velocity().length());
            }
            frame(c.frameSeconds);
            wall += c.frameSeconds;
        }
        const double expected = std::sqrt(2.0 * 800.0 / 2.5);
        EXPECT_NEAR(gameTime(), expected, 0.6);
        EXPECT_NEAR(wall, expected * c.wallPerGameSecond, 0.6 * c.wallPerGameSecond);
        // Inside 600 units a blob falling from rest at 1080 moves at 49 to 63 units/s; a bounce
        // between blobs shares their energy, so one of three such blobs reaches at most
        // sqrt(3) x 63 = 109.
        EXPECT_GT(fastest, 49.0);
        EXPECT_LT(fastest, 110.0);
        post(QUIT_EVENT);
        updateMachines(1.0 / 60.0);
        startGameMachine();
    }
}
} // namespace
