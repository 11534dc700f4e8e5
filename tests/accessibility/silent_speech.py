# SPDX-License-Identifier: GPL-3.0-or-later
"""A speech server for Orca that says nothing: Orca logs every utterance
("SPEECH OUTPUT: ...") in its debug file before it hands it to the server,
so a check reads what Orca spoke without a sound card or a speech daemon.
Named as Orca's speech server factory in the check's own settings. Each
utterance flushes the debug file, so that the check reads it as it grows."""

from orca import debug, speechserver


def _written():
    if debug.debugFile:
        debug.debugFile.flush()


class SpeechServer(speechserver.SpeechServer):
    _server = None

    @staticmethod
    def getFactoryName():
        return "silent"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server

    @staticmethod
    def shutdownActiveServers():
        pass

    def getInfo(self):
        return ["silent", "silent"]

    def getVoiceFamilies(self):
        return []

    def getOutputModule(self):
        return ""

    def speak(self, text=None, acss=None, interrupt=True):
        _written()

    def speakCharacter(self, character, acss=None):
        _written()

    def speakKeyEvent(self, event, acss=None):
        _written()

    def sayAll(self, utteranceIterator, progressCallback):
        for context, _acss in utteranceIterator:
            progressCallback(context, speechserver.SayAllContext.COMPLETED)
