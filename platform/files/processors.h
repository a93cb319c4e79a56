#pragma once

// How many processors the process may run on: those its affinity allows, or 1 when the system
// does not say.
int UsableProcessors();
