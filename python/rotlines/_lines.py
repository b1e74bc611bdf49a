"""The arrays of a molecule's lines and levels."""


class Arrays:
    """Named numpy arrays, read as attributes (`lines.freq_ghz`) or items
    (`lines["freq_ghz"]`)."""

    def __init__(self, arrays):
        for a in arrays.values():
            a.setflags(write=False)
        self.__dict__["_arrays"] = dict(arrays)

    def __getattr__(self, name):
        try:
            return self._arrays[name]
        except KeyError:
            raise AttributeError(name) from None

    def __setattr__(self, name, value):
        raise AttributeError("the arrays of a Molecule cannot be changed")

    def __getitem__(self, name):
        return self._arrays[name]

    def __iter__(self):
        return iter(self._arrays)

    def __len__(self):
        return len(self._arrays)

    def keys(self):
        return self._arrays.keys()

    def __dir__(self):
        return list(self._arrays) + ["keys"]

    def __repr__(self):
        n = len(next(iter(self._arrays.values()))) if self._arrays else 0
        return f"<{n} values of {', '.join(self._arrays)}>"
