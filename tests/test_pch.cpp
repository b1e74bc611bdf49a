// Nothing: the target exists to make the precompiled header of the tests.
