/*
 * Builds random tools from a generator and its initializer, seeds them and tracks them until they
 * are closed. Bad identifiers and failed allocations end in a DBGException.
 */
#include "foundation/rndfactory.h"

#include "foundation/dbgexception.h"
#include "foundation/rndparkmiller.h"
#include "foundation/rndregister256.h"
#include "foundation/rndseedtool.h"
#include "foundation/rndtoolimp.h"

#include <new>
#include <set>

namespace
{
// Tools handed out and not yet closed, so that closeTool can reject other pointers.
std::set<RNDTool*> openTools;
} // namespace

RNDTool* openTool(std::int32_t generatorID, std::uint32_t seedFlags, std::int32_t initializerID)
{
    // With limits 0 and 4, identifiers 1 to 3 pass; the next check removes 1.
    DBG_ASSERT((generatorID>FIRST_GENERATOR)&&(generatorID<LAST_GENERATOR)&&"Valid generatorID");
    DBG_ASSERT((generatorID!=NULL_GENERATOR)&&"Valid generatorID");
    // Checked for Park-Miller too, which ignores the initializer, so callers must still pass a
    // valid one.
    DBG_ASSERT((initializerID>FIRST_GENERATOR)&&(initializerID<LAST_GENERATOR)&&"Valid initializerID");

    RNDToolImp* toolImp = nullptr;
    switch (generatorID)
    {
    case NULL_GENERATOR:
        DBG_ERROR("Null random generator not allowed.");
    case PARK_MILLER_GENERATOR:
    {
        const RNDParkMiller parkMiller;
        toolImp = new (std::nothrow) RNDToolImp(parkMiller, POLAR_METHOD);
        break;
    }
    case REGISTER256_GENERATOR:
        switch (initializerID)
        {
        case NULL_GENERATOR:
            DBG_ERROR("The null random generator can't be used to initialize a register256 random generator.");
        case PARK_MILLER_GENERATOR:
        {
            const RNDParkMiller parkMiller;
            // Clones parkMiller, so it does not refer to the local.
            const RNDRegister256 register256(parkMiller);
            toolImp = new (std::nothrow) RNDToolImp(register256, POLAR_METHOD);
            break;
        }
        case REGISTER256_GENERATOR:
            DBG_ERROR("Register256 can't be used as initializer for another register256.");
        default:
            DBG_ERROR("Unknown initializer generator.");
        }
        break;
    default:
        DBG_ERROR("Unknown random generator.");
    }
    DBG_ASSERT(toolImp&&"ToolImp created successfully.");

    // Replaces the generators' fixed default seed.
    toolImp->setSeed(static_cast<double>(makeSeed(seedFlags)));
    openTools.insert(toolImp);
    return toolImp;
}

void closeTool(RNDTool* tool)
{
    DBG_ASSERT(tool&&"Valid random tool pointer.");
    // A closed tool is gone from the set, so closing it again throws before the delete.
    DBG_ASSERT(openTools.find(tool)!=openTools.end()&&"Tool is among open tools.");
    openTools.erase(tool);
    delete tool;
}
