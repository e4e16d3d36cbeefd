#pragma once

// Every window of the program, created once at start-up in a fixed order
// (main window first), hidden, and destroyed at the end of the run.
void CreateForms();
void DestroyForms();
