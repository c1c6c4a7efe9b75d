// How the «Сервис» windows present themselves on the accessibility bus: as
// windows (with their titles as names), not as plain panels, which is what
// a top-level widget of no particular kind would be.
#pragma once

// Installs the accessibility factory for the «Сервис» windows; once, however
// often it is called. Each window calls it when it is made.
void present_service_windows_to_accessibility();
