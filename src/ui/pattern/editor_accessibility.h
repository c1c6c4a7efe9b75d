// How the pattern editor presents itself on the accessibility bus: as a
// dialog (it stands in for one, though its window is an ordinary one), its
// segment pictures left out, and its segments (SegmentKeys) as 32 named
// check boxes.
#pragma once

// Installs the accessibility factory of the editor and its segments; once,
// however often it is called.
void present_segments_to_accessibility();
