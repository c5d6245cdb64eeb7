<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="nl">
<context>
    <name>CommandLine</name>
    <message>
        <source>Map: %1
Instellingen: %2
</source>
        <translation>Folder: %1
Settings: %2
</translation>
    </message>
    <message>
        <source>Legt een rode cirkel van 161 m om elk geleerd cache-icoon op de kaart onder het venster.

Gebruik: ringwacht [--version] [--help]
  -v, --version  toont de versie, de map met de bestanden en het instellingenbestand
  -h, --help     toont deze tekst

Zonder opties opent het venster. De instellingen, de iconen en de uitsnede staan in deze map:
</source>
        <translation>Draws a red circle of 161 m around every learned cache icon on the map beneath the window.

Usage: ringwacht [--version] [--help]
  -v, --version  shows the version, the folder with the files and the settings file
  -h, --help     shows this text

Without options the window opens. The settings, the icons and the crop are kept in this folder:
</translation>
    </message>
</context>
<context>
    <name>EditorLaunch</name>
    <message>
        <source>De editor &quot;%1&quot; is onverwacht gestopt.</source>
        <translation>The editor &quot;%1&quot; quit unexpectedly.</translation>
    </message>
    <message>
        <source>De editor &quot;%1&quot; is gestopt met foutcode %2.</source>
        <translation>The editor &quot;%1&quot; quit with error code %2.</translation>
    </message>
</context>
<context>
    <name>FreeGround</name>
    <message>
        <source>vrij: %1 m tot de dichtstbijzijnde cache</source>
        <translation>free: %1 m to the nearest cache</translation>
    </message>
    <message>
        <source>vrij: geen cache in het gescande gebied</source>
        <translation>free: no cache in the scanned area</translation>
    </message>
    <message>
        <source>te dichtbij: %1 m</source>
        <translation>too close: %1 m</translation>
    </message>
    <message>
        <source>onbekend: te dicht bij de rand</source>
        <translation>unknown: too close to the edge</translation>
    </message>
    <message>
        <source>onbekend: buiten het gescande gebied</source>
        <translation>unknown: outside the scanned area</translation>
    </message>
    <message>
        <source>meeste ruimte: geen cache gevonden</source>
        <translation>most room: no cache found</translation>
    </message>
    <message>
        <source>meeste ruimte: geen vrije plek</source>
        <translation>most room: no free spot</translation>
    </message>
    <message>
        <source>meeste ruimte: %1 m</source>
        <translation>most room: %1 m</translation>
    </message>
</context>
<context>
    <name>FreeGroundWatch</name>
    <message>
        <source>Eigen punten: de kaart bewoog onvolgbaar (te weinig iconen)</source>
        <translation>Own points: the map moved in a way that cannot be followed (too few icons)</translation>
    </message>
</context>
<context>
    <name>IconPanel</name>
    <message>
        <source>Automatische zoom</source>
        <translation>Automatic zoom</translation>
    </message>
    <message>
        <source>Automatische zoom koppelen: beweeg de muis naar het &apos;+&apos; teken in Google maps zoom</source>
        <translation>Link the automatic zoom: move the mouse to the &apos;+&apos; sign of the Google Maps zoom</translation>
    </message>
    <message>
        <source>Zoeken naar dit icoon</source>
        <translation>Search for this icon</translation>
    </message>
    <message>
        <source>Vink dit aan om deze icoontjes te omcirkelen tijdens het scannen</source>
        <translation>Check this to circle these icons during the scan</translation>
    </message>
</context>
<context>
    <name>KindsPanel</name>
    <message>
        <source>Icoon %1</source>
        <translation>Icon %1</translation>
    </message>
    <message>
        <source>onleesbaar</source>
        <translation>unreadable</translation>
    </message>
    <message>
        <source>%1 kon bij het starten niet gelezen worden. Het bestand blijft zoals het is tot u dit icoon opnieuw leert.</source>
        <translation>%1 could not be read at start-up. The file is left as it is until you learn this icon again.</translation>
    </message>
    <message>
        <source>leeg</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>Bewaard in %1</source>
        <translation>Kept in %1</translation>
    </message>
    <message>
        <source>%1: een straal ligt tussen 1 m en %2.</source>
        <translation>%1: a radius lies between 1 m and %2.</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is geen straal. Typ een afstand, bijvoorbeeld 161, 3,2 km of 2 mi.</source>
        <translation>%1: &quot;%2&quot; is no radius. Type a distance, for example 161, 3.2 km or 2 mi.</translation>
    </message>
</context>
<context>
    <name>KindsPanelView</name>
    <message>
        <source>Iconen</source>
        <translation>Icons</translation>
    </message>
    <message>
        <source>Alle soorten die gezocht worden</source>
        <translation>Every kind that is searched for</translation>
    </message>
    <message>
        <source>Sluiten</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Nieuw icoon</source>
        <translation>New icon</translation>
    </message>
    <message>
        <source>Leer een nieuw icoon: klik hierna op een icoon op de kaart in het beeld</source>
        <translation>Learn a new icon: then click an icon on the map in the view</translation>
    </message>
    <message>
        <source>Zoeken naar dit icoon</source>
        <translation>Search for this icon</translation>
    </message>
    <message>
        <source>Vink dit aan om deze icoontjes te omcirkelen tijdens het scannen</source>
        <translation>Check this to circle these icons during the scan</translation>
    </message>
    <message>
        <source>Straal</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>De straal van de cirkels om dit icoon; 161 m is de regel. Typ een afstand, bijvoorbeeld 161, 3,2 km of 2 mi.</source>
        <translation>The radius of the circles around this icon; 161 m is the rule. Type a distance, for example 161, 3.2 km or 2 mi.</translation>
    </message>
    <message>
        <source>Wis icoon</source>
        <translation>Clear icon</translation>
    </message>
    <message>
        <source>Wis het icoon</source>
        <translation>Clear the icon</translation>
    </message>
</context>
<context>
    <name>LanguageDataFile</name>
    <message>
        <source>De taalgegevens voor het lezen van de schaalbalk (%1) zijn onleesbaar: %2</source>
        <translation>The language data for reading the scale bar (%1) cannot be read: %2</translation>
    </message>
    <message>
        <source>het is geen gewoon bestand.</source>
        <translation>it is not a regular file.</translation>
    </message>
    <message>
        <source>het is een koppeling naar niets.</source>
        <translation>it is a link to nothing.</translation>
    </message>
    <message>
        <source>het is groter dan de %1 MB die ze mogen hebben.</source>
        <translation>it is larger than the %1 MB it may have.</translation>
    </message>
    <message>
        <source>het is geen heel Tesseract-taalbestand (afgebroken of beschadigd).</source>
        <translation>it is not a whole Tesseract language file (cut short or damaged).</translation>
    </message>
</context>
<context>
    <name>MapCalibration</name>
    <message>
        <source>Ringwacht (kaart)</source>
        <translation>Ringwacht (map)</translation>
    </message>
    <message>
        <source>Ringwacht (satteliet)</source>
        <translation>Ringwacht (satellite)</translation>
    </message>
    <message>
        <source>Zoomlevel %1 wordt niet ondersteund</source>
        <translation>Zoom level %1 is not supported</translation>
    </message>
    <message>
        <source>Ringwacht (map onbekend)</source>
        <translation>Ringwacht (map unknown)</translation>
    </message>
</context>
<context>
    <name>MapScale</name>
    <message>
        <source>balk</source>
        <translation>bar</translation>
    </message>
    <message>
        <source>Schaal gelezen van de schaalbalk van de kaart: %1</source>
        <translation>Scale read from the map&apos;s scale bar: %1</translation>
    </message>
    <message>
        <source>gemeten</source>
        <translation>measured</translation>
    </message>
    <message>
        <source>Schaal met de hand gemeten: %1 = %2 px</source>
        <translation>Scale measured by hand: %1 = %2 px</translation>
    </message>
    <message>
        <source>Schaal van de schuif: %1 m</source>
        <translation>Scale from the slider: %1 m</translation>
    </message>
    <message>
        <source> (geen schaalbalk gevonden)</source>
        <translation> (no scale bar found)</translation>
    </message>
    <message>
        <source>schaalbalk %1</source>
        <translation>scale bar %1</translation>
    </message>
    <message>
        <source>stap %1m</source>
        <translation>step %1m</translation>
    </message>
    <message>
        <source>niet gemeten (%1)</source>
        <translation>not measured (%1)</translation>
    </message>
    <message>
        <source>zoomniveau (%1)</source>
        <translation>zoom level (%1)</translation>
    </message>
</context>
<context>
    <name>PixelRatioChoice</name>
    <message>
        <source>Het beeldscherm staat op %1 %. Bij deze schaal tekent de browser de cache-iconen steeds een beetje anders, zodat Ringwacht ze niet herkent. Laat de browser de kaart 1:1 tekenen: zet de zoom van de browser op %2 % (Ctrl en - of Ctrl en +). Dan is elke pixel van de kaart precies één pixel op het scherm.</source>
        <translation>The display is scaled to %1 %. At this scale the browser draws the cache icons a little differently each time, so Ringwacht does not recognise them. Let the browser draw the map 1:1: set the browser&apos;s zoom to %2 % (Ctrl and - or Ctrl and +). Then every pixel of the map is exactly one pixel on the screen.</translation>
    </message>
</context>
<context>
    <name>ReviewPicture</name>
    <message>
        <source>straal %1</source>
        <translation>radius %1</translation>
    </message>
    <message>
        <source>schaal: %1</source>
        <translation>scale: %1</translation>
    </message>
    <message>
        <source>eigen punten: %1 (blauw)</source>
        <translation>own points: %1 (blue)</translation>
    </message>
</context>
<context>
    <name>SaveEdit</name>
    <message>
        <source>De editor &quot;%1&quot; kan niet worden gestart.</source>
        <translation>The editor &quot;%1&quot; cannot be started.</translation>
    </message>
</context>
<context>
    <name>ScaleGuessLine</name>
    <message>
        <source>Schaal niet gemeten: leg de schaalbalk van de kaart naast of onder het venster, of meet met de liniaal</source>
        <translation>Scale not measured: put the map&apos;s scale bar beside or below the window, or measure with the ruler</translation>
    </message>
</context>
<context>
    <name>ScaleMeasure</name>
    <message>
        <source>De lijn is korter dan 10 pixels. Sleep over de schaalbalk van de kaart, of over een andere afstand die u kent.</source>
        <translation>The line is shorter than 10 pixels. Drag along the map&apos;s scale bar, or along another distance you know.</translation>
    </message>
    <message>
        <source>Er is geen afstand opgegeven. De schaal blijft zoals hij was.</source>
        <translation>No distance was given. The scale stays as it was.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is geen afstand. Geef een getal met een eenheid, bijvoorbeeld 100 m, 1,5 km, 500 ft of 0,1 mi. De schaal blijft zoals hij was.</source>
        <translation>&quot;%1&quot; is not a distance. Enter a number with a unit, for example 100 m, 1.5 km, 500 ft or 0.1 mi. The scale stays as it was.</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Dit icoon is één effen kleur: het wordt alleen gevonden waar de kleuren precies gelijk zijn, zonder tolerantie. Knip een icoon met zijn tekening erin.</source>
        <translation>This icon is one plain colour: it is only found where the colours are exactly equal, without tolerance. Cut out an icon with its drawing in it.</translation>
    </message>
    <message>
        <source>Leeg: klik om een icoon te leren</source>
        <translation>Empty: click to learn an icon</translation>
    </message>
    <message>
        <source>Hoe lang is de lijn van %1 pixels? Bijvoorbeeld 100 m, 1,5 km, 500 ft of 0,1 mi (zonder eenheid: meter).</source>
        <translation>How long is the line of %1 pixels? For example 100 m, 1.5 km, 500 ft or 0.1 mi (without a unit: metres).</translation>
    </message>
    <message>
        <source>Volg de kaart is uitgezet: Windows houdt dit venster niet buiten de schermkopie, zodat niet te lezen is wat eronder ligt.</source>
        <translation>Follow the map has been turned off: Windows does not keep this window out of the screen copy, so what lies beneath it cannot be read.</translation>
    </message>
    <message>
        <source>Google Maps autozoom is niet gekoppeld. Beweeg de muis naar het &apos;+&apos; teken van Google Maps zoom</source>
        <translation>Google Maps autozoom is not linked. Move the mouse to the &apos;+&apos; sign of the Google Maps zoom</translation>
    </message>
    <message>
        <source>Google Maps autozoom</source>
        <translation>Google Maps autozoom</translation>
    </message>
    <message>
        <source>Volg de kaart: aan. Versleep en zoom de kaart door het venster heen; de cirkels volgen. Klik om uit te zetten</source>
        <translation>Follow the map: on. Drag and zoom the map through the window; the circles follow. Click to turn it off</translation>
    </message>
    <message>
        <source>Volg de kaart: versleep en zoom de kaart door het venster heen, de cirkels volgen</source>
        <translation>Follow the map: drag and zoom the map through the window, the circles follow</translation>
    </message>
    <message>
        <source>Volg de kaart kan niet op dit bureaublad: het scherm onder het venster is hier niet snel genoeg te lezen. Het werkt onder X11 en Windows</source>
        <translation>Follow the map is not possible on this desktop: the screen beneath the window cannot be read fast enough here. It works on X11 and Windows</translation>
    </message>
    <message>
        <source>Volg de kaart kan niet: Windows kan dit venster niet buiten de schermkopie houden (Windows 10 versie 2004 of nieuwer nodig)</source>
        <translation>Follow the map is not possible: Windows cannot keep this window out of the screen copy (needs Windows 10 version 2004 or newer)</translation>
    </message>
    <message>
        <source>Volg de kaart kan niet: de X-server bewaart de inhoud van de vensters niet (Composite of DAMAGE ontbreekt)</source>
        <translation>Follow the map is not possible: the X server does not keep the contents of the windows (Composite or DAMAGE is missing)</translation>
    </message>
    <message>
        <source>Versleep het gridkader aan de rand; de kaart erbinnen volgt de muis</source>
        <translation>Drag the grid frame by its edge; the map inside it follows the mouse</translation>
    </message>
    <message>
        <source>Schaal niet gemeten: de cirkels kunnen veel te groot of te klein zijn. Leg de schaalbalk van de kaart naast of onder het venster, meet met de liniaal of kies de schaal met de schuif.</source>
        <translation>Scale not measured: the circles may be much too large or too small. Put the map&apos;s scale bar beside or below the window, measure with the ruler or choose the scale with the slider.</translation>
    </message>
    <message>
        <source>Bitmap bestanden (*.bmp)</source>
        <translation>Bitmap files (*.bmp)</translation>
    </message>
    <message>
        <source>Google Maps autozoom is gekoppeld</source>
        <translation>Google Maps autozoom is linked</translation>
    </message>
    <message>
        <source>Neem screenshot</source>
        <translation>Take screenshot</translation>
    </message>
    <message>
        <source>Start scan</source>
        <translation>Start scan</translation>
    </message>
    <message>
        <source>Gridscan</source>
        <translation>Grid scan</translation>
    </message>
    <message>
        <source>Volledig scherm scan</source>
        <translation>Full screen scan</translation>
    </message>
    <message>
        <source>Muispointer scan</source>
        <translation>Mouse pointer scan</translation>
    </message>
    <message>
        <source>Save &amp; edit</source>
        <translation>Save &amp; edit</translation>
    </message>
    <message>
        <source>Stop scan</source>
        <translation>Stop scan</translation>
    </message>
    <message>
        <source>Meet schaal: sleep over de schaalbalk van de kaart, of over een andere afstand die u kent</source>
        <translation>Measure scale: drag along the map&apos;s scale bar, or along another distance you know</translation>
    </message>
    <message>
        <source>Schaal</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Maak icoon</source>
        <translation>Make icon</translation>
    </message>
    <message>
        <source>Knip het icoon vanuit het scherm</source>
        <translation>Cut the icon out of the screen</translation>
    </message>
    <message>
        <source>Wis icoon</source>
        <translation>Clear icon</translation>
    </message>
    <message>
        <source>Wis het icoon</source>
        <translation>Clear the icon</translation>
    </message>
    <message>
        <source>Zoeken naar dit icoon</source>
        <translation>Search for this icon</translation>
    </message>
    <message>
        <source>Vink dit aan om deze icoontjes te omcirkelen tijdens het scannen</source>
        <translation>Check this to circle these icons during the scan</translation>
    </message>
    <message>
        <source>Open bestand</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>Openen vanuit bmp bestand (16x16 pixels)</source>
        <translation>Open from a BMP file (16×16 pixels)</translation>
    </message>
    <message>
        <source>Eigen punt weghalen</source>
        <translation>Remove own point</translation>
    </message>
    <message>
        <source>Eigen punt hier</source>
        <translation>Own point here</translation>
    </message>
    <message>
        <source>Plaatje voor de reviewer opslaan</source>
        <translation>Save picture for the reviewer</translation>
    </message>
    <message>
        <source>Plaatje voor de reviewer opgeslagen in &quot;%1&quot;.</source>
        <translation>Picture for the reviewer saved in &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Er is niets om op te slaan: het raster ligt buiten het beeld.</source>
        <translation>Nothing to save: the grid lies outside the view.</translation>
    </message>
    <message>
        <source>Iconen: alle soorten die gezocht worden</source>
        <translation>Icons: every kind that is searched for</translation>
    </message>
</context>
<context>
    <name>TesseractTextReader</name>
    <message>
        <source>De taalgegevens voor het lezen van de schaalbalk (%1) zijn niet gevonden in %2.</source>
        <translation>The language data for reading the scale bar (%1) was not found in %2.</translation>
    </message>
    <message>
        <source>Tesseract kan ze niet laden.</source>
        <translation>Tesseract cannot load it.</translation>
    </message>
</context>
<context>
    <name>TextQuestion</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Annuleren</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ViewGuide</name>
    <message>
        <source>Zo werkt Ringwacht</source>
        <translation>How Ringwacht works</translation>
    </message>
    <message>
        <source>Nog geen icoon geleerd: klik links een lege knop, dan &quot;Maak icoon&quot;, en klik een cache-icoon op de kaart.</source>
        <translation>No icon learned yet: click an empty button on the left, then &quot;Make icon&quot;, and click a cache icon on the map.</translation>
    </message>
    <message>
        <source>Leg dit venster over de kaart in je browser en druk op de camera: het venster toont dan de kaart eronder.</source>
        <translation>Put this window over the map in your browser and press the camera: the window then shows the map beneath it.</translation>
    </message>
    <message>
        <source>Leer een cache-icoon: klik een lege knop, dan &quot;Maak icoon&quot;, en klik een icoon op de kaart.</source>
        <translation>Learn a cache icon: click an empty button, then &quot;Make icon&quot;, and click an icon on the map.</translation>
    </message>
    <message>
        <source>Kies &quot;Volledig scherm scan&quot; en druk op het oog: om elk geleerd icoon komt een cirkel van 161 m. Of beweeg de muis over de kaart.</source>
        <translation>Choose &quot;Full screen scan&quot; and press the eye: every learned icon gets a circle of 161 m. Or move the mouse over the map.</translation>
    </message>
</context>
</TS>
