// A shared module that loads fine but is not the sound module: it lacks the entry.
extern "C" int kopfquiz_other_entry() {
    return 0;
}
