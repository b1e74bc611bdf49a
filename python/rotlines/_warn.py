"""The programs' warnings, as Python warnings."""

import warnings


class RotlinesWarning(UserWarning):
    """What the rotlines programs say as "warning: ..." or "note: ..."."""


def warn_all(texts, stacklevel=3):
    for text in texts:
        warnings.warn(text, RotlinesWarning, stacklevel=stacklevel)
