"""The exceptions of vantrel: the messages are those the programs print."""


class Error(Exception):
    """A file could not be read or written, or a test could not run."""


class RefusedError(Error, ValueError):
    """The choices were refused before anything ran (a bad system number, an unknown ticker, a
    bad sweep field): what simrun refuses with exit status 2."""
