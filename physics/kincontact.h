#pragma once

#include "physics/kinpair.h"
#include "physics/kinvector.h"

#include <vector>

class KINShape;

using KINGroup = std::vector<KINShape*>;

// Sweep and prune on x, then y, then x again as long as groups split: the groups of
// shapes whose extents overlap transitively on both axes, each of at least two shapes.
std::vector<KINGroup> findGroups(const std::vector<KINShape*>& shapes);

// Tests every pair of the group, in order i < j.
void testGroup(const KINGroup& group, std::vector<KINShapePair>& collisions, std::vector<KINShapePair>& overlaps);

// Two touching SOLID shapes are pushed apart by half their overlap each, bounce, and their pair
// joins the collisions; any other touching pair joins the overlaps and nothing moves.
void testPair(KINShape* a, KINShape* b, std::vector<KINShapePair>& collisions, std::vector<KINShapePair>& overlaps);

// Elastic exchange of the velocity components along n; the components across n stay.
void bounce(KINShape* a, KINShape* b, const KINVector& n);
