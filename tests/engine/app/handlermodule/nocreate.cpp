// A module that lacks "CreateHandler".

extern "C" void DestroyHandler(void*) {}
