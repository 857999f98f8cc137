#pragma once

// The physics library: vectors, boxes, force laws, shapes, contacts and the system.
#include "physics/kinbox.h"
#include "physics/kincontact.h"
#include "physics/kinedge.h"
#include "physics/kinforce.h"
#include "physics/kinlocker.h"
#include "physics/kinpair.h"
#include "physics/kinshape.h"
#include "physics/kinsphere.h"
#include "physics/kinsystem.h"
#include "physics/kinvector.h"
