// Must not compile: a Task has one owner. The test checks the compiler names the fix.
#include "engine/core/Task.h"

engine::Task Work() { co_return; }

void CopyTheTask() {
    engine::Task task = Work();
    engine::Task copy = task;
    (void)copy;
}
