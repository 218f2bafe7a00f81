#pragma once
// Registers every scene the screens build (for now the world UI "ingame") and the templates they use, so
// that the application and tests set the screens up with one call, beside the shell's scenes.
void RegisterScreenScenes();
