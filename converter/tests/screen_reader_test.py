"""Rorovirivar as a screen reader hears it, through AT-SPI: what the pig
says comes as a description change on the field in use, the object a
screen reader follows, and the field then reads as the new text.
   screen_reader_test.py support-folder path/to/rorovirivar
Run inside with_screen_reader.sh."""
import sys

sys.path.insert(0, sys.argv[1])
from screen_reader import Role, ScreenReader, fail  # noqa: E402

DESCRIPTION_CHANGED = 'object:property-change:accessible-description'
FIELD = 'Välj:'

reader = ScreenReader(DESCRIPTION_CHANGED)
reader.start(sys.argv[2])
try:
    app = reader.application('Rorovirivar')
    field = reader.object(app, f'no text field {FIELD!r}',
                          lambda o: o.get_name() == FIELD and o.get_role() == Role.TEXT)
    # At start the caret is in the field and the pig asks for a pair.
    reader.eventually(lambda: field.get_description() == 'Observera! Skriv 1 , 2 eller 3!',
                      'the field never told what the pig asks at start')
    reader.eventually(lambda: reader.heard_from(DESCRIPTION_CHANGED, FIELD),
                      'no description change heard from the field at start')

    # A pair chosen: the pig asks what to convert, and the change is heard.
    reader.heard.clear()
    if not field.set_text_contents('1'):
        fail('the field took no text')
    reader.eventually(lambda: reader.heard_from(DESCRIPTION_CHANGED, FIELD),
                      'no description change heard from the field after "1"')
    reader.eventually(lambda: field.get_description() == 'Skriv vad du vill omvandla!',
                      f'the field reads {field.get_description()!r} after "1"')
finally:
    reader.stop()
print('ok')
