#pragma once
/// Element categories of the road model: every element the road model puts into a
/// document carries one of these, and pick filters and styles go by them.
#include "vorm/Values.h"

namespace trel {

extern const vorm::UniIdentity Axis_CATEGORY;
extern const vorm::UniIdentity InterPoint_CATEGORY;
extern const vorm::UniIdentity Road_CATEGORY;
extern const vorm::UniIdentity SEGMENT_CATEGORY;
extern const vorm::UniIdentity FAST_MODEL_CATEGORY;
extern const vorm::UniIdentity SLOW_MODEL_CATEGORY;
extern const vorm::UniIdentity SIDEWALK_MODEL_CATEGORY;
extern const vorm::UniIdentity SOILSHOULDER_MODEL_CATEGORY;
extern const vorm::UniIdentity GREENBAND_MODEL_CATEGORY;
extern const vorm::UniIdentity VER_CURB_CATEGORY;
extern const vorm::UniIdentity FLUSH_CURB_CATEGORY;
extern const vorm::UniIdentity BANDGRIPPT_CATEGORY;
extern const vorm::UniIdentity INTERSECTION_CATEGORY;
extern const vorm::UniIdentity INTERCHANGE_NOSE_CATEGORY;
extern const vorm::UniIdentity INTERCHANGE_CONNECTIONLANE_CATEGORY;
extern const vorm::UniIdentity INTERCHANGE_AUXILIARYLANE_CATEGORY;
extern const vorm::UniIdentity TREL_SELECTED_ELEMENT_STYLE_CATEGORY;
/// The category of imported CAD drawings (the same identity the interaction library exports).
extern const vorm::UniIdentity ROADMODEL_IMPORT_CAD_CATEGORY;

}  // namespace trel
