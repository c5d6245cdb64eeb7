<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="nl">
<context>
    <name>CommandLine</name>
    <message>
        <source>Map: %1
Instellingen: %2
</source>
        <translation>Ordner: %1
Einstellungen: %2
</translation>
    </message>
    <message>
        <source>Legt een rode cirkel van 161 m om elk geleerd cache-icoon op de kaart onder het venster.

Gebruik: ringwacht [--version] [--help]
  -v, --version  toont de versie, de map met de bestanden en het instellingenbestand
  -h, --help     toont deze tekst

Zonder opties opent het venster. De instellingen, de iconen en de uitsnede staan in deze map:
</source>
        <translation>Zeichnet einen roten Kreis von 161 m um jedes gelernte Cache-Symbol auf der Karte unter dem Fenster.

Aufruf: ringwacht [--version] [--help]
  -v, --version  zeigt die Version, den Ordner mit den Dateien und die Einstellungsdatei
  -h, --help     zeigt diesen Text

Ohne Optionen öffnet sich das Fenster. Die Einstellungen, die Symbole und der Ausschnitt liegen in diesem Ordner:
</translation>
    </message>
</context>
<context>
    <name>EditorLaunch</name>
    <message>
        <source>De editor &quot;%1&quot; is onverwacht gestopt.</source>
        <translation>Der Editor „%1“ wurde unerwartet beendet.</translation>
    </message>
    <message>
        <source>De editor &quot;%1&quot; is gestopt met foutcode %2.</source>
        <translation>Der Editor „%1“ wurde mit Fehlercode %2 beendet.</translation>
    </message>
</context>
<context>
    <name>FreeGround</name>
    <message>
        <source>vrij: %1 m tot de dichtstbijzijnde cache</source>
        <translation>frei: %1 m bis zum nächsten Cache</translation>
    </message>
    <message>
        <source>vrij: geen cache in het gescande gebied</source>
        <translation>frei: kein Cache im abgesuchten Bereich</translation>
    </message>
    <message>
        <source>te dichtbij: %1 m</source>
        <translation>zu nah: %1 m</translation>
    </message>
    <message>
        <source>onbekend: te dicht bij de rand</source>
        <translation>unbekannt: zu nah am Rand</translation>
    </message>
    <message>
        <source>onbekend: buiten het gescande gebied</source>
        <translation>unbekannt: außerhalb des abgesuchten Bereichs</translation>
    </message>
    <message>
        <source>meeste ruimte: geen cache gevonden</source>
        <translation>größter Freiraum: kein Cache gefunden</translation>
    </message>
    <message>
        <source>meeste ruimte: geen vrije plek</source>
        <translation>größter Freiraum: kein freier Platz</translation>
    </message>
    <message>
        <source>meeste ruimte: %1 m</source>
        <translation>größter Freiraum: %1 m</translation>
    </message>
</context>
<context>
    <name>FreeGroundWatch</name>
    <message>
        <source>Eigen punten: de kaart bewoog onvolgbaar (te weinig iconen)</source>
        <translation>Eigene Punkte: Die Bewegung der Karte ist nicht nachvollziehbar (zu wenige Symbole)</translation>
    </message>
</context>
<context>
    <name>IconPanel</name>
    <message>
        <source>Automatische zoom</source>
        <translation>Automatischer Zoom</translation>
    </message>
    <message>
        <source>Automatische zoom koppelen: beweeg de muis naar het &apos;+&apos; teken in Google maps zoom</source>
        <translation>Automatischen Zoom koppeln: Bewegen Sie die Maus auf das „+“ des Google-Maps-Zooms</translation>
    </message>
    <message>
        <source>Zoeken naar dit icoon</source>
        <translation>Symbol suchen</translation>
    </message>
    <message>
        <source>Vink dit aan om deze icoontjes te omcirkelen tijdens het scannen</source>
        <translation>Ankreuzen, um diese Symbole beim Suchlauf einzukreisen</translation>
    </message>
</context>
<context>
    <name>KindsPanel</name>
    <message>
        <source>Icoon %1</source>
        <translation>Symbol %1</translation>
    </message>
    <message>
        <source>onleesbaar</source>
        <translation>nicht lesbar</translation>
    </message>
    <message>
        <source>%1 kon bij het starten niet gelezen worden. Het bestand blijft zoals het is tot u dit icoon opnieuw leert.</source>
        <translation>%1 konnte beim Start nicht gelesen werden. Die Datei bleibt, wie sie ist, bis Sie dieses Symbol neu lernen.</translation>
    </message>
    <message>
        <source>leeg</source>
        <translation>leer</translation>
    </message>
    <message>
        <source>Bewaard in %1</source>
        <translation>Gespeichert in %1</translation>
    </message>
    <message>
        <source>%1: een straal ligt tussen 1 m en %2.</source>
        <translation>%1: Ein Radius liegt zwischen 1 m und %2.</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is geen straal. Typ een afstand, bijvoorbeeld 161, 3,2 km of 2 mi.</source>
        <translation>%1: „%2“ ist kein Radius. Geben Sie eine Entfernung ein, zum Beispiel 161, 3,2 km oder 2 mi.</translation>
    </message>
</context>
<context>
    <name>KindsPanelView</name>
    <message>
        <source>Iconen</source>
        <translation>Symbole</translation>
    </message>
    <message>
        <source>Alle soorten die gezocht worden</source>
        <translation>Alle Arten, nach denen gesucht wird</translation>
    </message>
    <message>
        <source>Sluiten</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Nieuw icoon</source>
        <translation>Symbol hinzufügen</translation>
    </message>
    <message>
        <source>Leer een nieuw icoon: klik hierna op een icoon op de kaart in het beeld</source>
        <translation>Ein neues Symbol lernen: Klicken Sie danach auf ein Symbol auf der Karte in der Ansicht</translation>
    </message>
    <message>
        <source>Zoeken naar dit icoon</source>
        <translation>Symbol suchen</translation>
    </message>
    <message>
        <source>Vink dit aan om deze icoontjes te omcirkelen tijdens het scannen</source>
        <translation>Ankreuzen, um diese Symbole beim Suchlauf einzukreisen</translation>
    </message>
    <message>
        <source>Straal</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>De straal van de cirkels om dit icoon; 161 m is de regel. Typ een afstand, bijvoorbeeld 161, 3,2 km of 2 mi.</source>
        <translation>Der Radius der Kreise um dieses Symbol; 161 m ist die Regel. Geben Sie eine Entfernung ein, zum Beispiel 161, 3,2 km oder 2 mi.</translation>
    </message>
    <message>
        <source>Wis icoon</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Wis het icoon</source>
        <translation>Das Symbol löschen</translation>
    </message>
</context>
<context>
    <name>LanguageDataFile</name>
    <message>
        <source>De taalgegevens voor het lezen van de schaalbalk (%1) zijn onleesbaar: %2</source>
        <translation>Die Sprachdaten zum Lesen der Maßstabsleiste (%1) sind nicht lesbar: %2</translation>
    </message>
    <message>
        <source>het is geen gewoon bestand.</source>
        <translation>es ist keine normale Datei.</translation>
    </message>
    <message>
        <source>het is een koppeling naar niets.</source>
        <translation>es ist eine Verknüpfung ins Leere.</translation>
    </message>
    <message>
        <source>het is groter dan de %1 MB die ze mogen hebben.</source>
        <translation>sie ist größer als die erlaubten %1 MB.</translation>
    </message>
    <message>
        <source>het is geen heel Tesseract-taalbestand (afgebroken of beschadigd).</source>
        <translation>es ist keine vollständige Tesseract-Sprachdatei (abgebrochen oder beschädigt).</translation>
    </message>
</context>
<context>
    <name>MapCalibration</name>
    <message>
        <source>Ringwacht (kaart)</source>
        <translation>Ringwacht (Karte)</translation>
    </message>
    <message>
        <source>Ringwacht (satteliet)</source>
        <translation>Ringwacht (Satellit)</translation>
    </message>
    <message>
        <source>Zoomlevel %1 wordt niet ondersteund</source>
        <translation>Zoomstufe %1 wird nicht unterstützt</translation>
    </message>
    <message>
        <source>Ringwacht (map onbekend)</source>
        <translation>Ringwacht (Karte unbekannt)</translation>
    </message>
</context>
<context>
    <name>MapScale</name>
    <message>
        <source>balk</source>
        <translation>Leiste</translation>
    </message>
    <message>
        <source>Schaal gelezen van de schaalbalk van de kaart: %1</source>
        <translation>Maßstab von der Maßstabsleiste der Karte gelesen: %1</translation>
    </message>
    <message>
        <source>gemeten</source>
        <translation>gemessen</translation>
    </message>
    <message>
        <source>Schaal met de hand gemeten: %1 = %2 px</source>
        <translation>Maßstab von Hand gemessen: %1 = %2 px</translation>
    </message>
    <message>
        <source>Schaal van de schuif: %1 m</source>
        <translation>Maßstab vom Schieberegler: %1 m</translation>
    </message>
    <message>
        <source> (geen schaalbalk gevonden)</source>
        <translation> (keine Maßstabsleiste gefunden)</translation>
    </message>
    <message>
        <source>schaalbalk %1</source>
        <translation>Maßstabsleiste %1</translation>
    </message>
    <message>
        <source>stap %1m</source>
        <translation>Stufe %1m</translation>
    </message>
    <message>
        <source>niet gemeten (%1)</source>
        <translation>nicht gemessen (%1)</translation>
    </message>
    <message>
        <source>zoomniveau (%1)</source>
        <translation>Zoomstufe (%1)</translation>
    </message>
</context>
<context>
    <name>PixelRatioChoice</name>
    <message>
        <source>Het beeldscherm staat op %1 %. Bij deze schaal tekent de browser de cache-iconen steeds een beetje anders, zodat Ringwacht ze niet herkent. Laat de browser de kaart 1:1 tekenen: zet de zoom van de browser op %2 % (Ctrl en - of Ctrl en +). Dan is elke pixel van de kaart precies één pixel op het scherm.</source>
        <translation>Der Bildschirm ist auf %1 % skaliert. Bei dieser Skalierung zeichnet der Browser die Cache-Symbole jedes Mal ein wenig anders, sodass Ringwacht sie nicht erkennt. Lassen Sie den Browser die Karte 1:1 zeichnen: Stellen Sie den Zoom des Browsers auf %2 % (Strg und - oder Strg und +). Dann ist jedes Pixel der Karte genau ein Pixel auf dem Bildschirm.</translation>
    </message>
</context>
<context>
    <name>ReviewPicture</name>
    <message>
        <source>straal %1</source>
        <translation>Radius %1</translation>
    </message>
    <message>
        <source>schaal: %1</source>
        <translation>Maßstab: %1</translation>
    </message>
    <message>
        <source>eigen punten: %1 (blauw)</source>
        <translation>eigene Punkte: %1 (blau)</translation>
    </message>
</context>
<context>
    <name>SaveEdit</name>
    <message>
        <source>De editor &quot;%1&quot; kan niet worden gestart.</source>
        <translation>Der Editor „%1“ kann nicht gestartet werden.</translation>
    </message>
</context>
<context>
    <name>ScaleGuessLine</name>
    <message>
        <source>Schaal niet gemeten: leg de schaalbalk van de kaart naast of onder het venster, of meet met de liniaal</source>
        <translation>Maßstab nicht gemessen: Legen Sie die Maßstabsleiste der Karte neben oder unter das Fenster, oder messen Sie mit dem Lineal</translation>
    </message>
</context>
<context>
    <name>ScaleMeasure</name>
    <message>
        <source>De lijn is korter dan 10 pixels. Sleep over de schaalbalk van de kaart, of over een andere afstand die u kent.</source>
        <translation>Die Linie ist kürzer als 10 Pixel. Ziehen Sie über die Maßstabsleiste der Karte oder über eine andere Strecke, die Sie kennen.</translation>
    </message>
    <message>
        <source>Er is geen afstand opgegeven. De schaal blijft zoals hij was.</source>
        <translation>Es wurde keine Entfernung angegeben. Der Maßstab bleibt, wie er war.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is geen afstand. Geef een getal met een eenheid, bijvoorbeeld 100 m, 1,5 km, 500 ft of 0,1 mi. De schaal blijft zoals hij was.</source>
        <translation>„%1“ ist keine Entfernung. Geben Sie eine Zahl mit Einheit ein, zum Beispiel 100 m, 1,5 km, 500 ft oder 0,1 mi. Der Maßstab bleibt, wie er war.</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Dit icoon is één effen kleur: het wordt alleen gevonden waar de kleuren precies gelijk zijn, zonder tolerantie. Knip een icoon met zijn tekening erin.</source>
        <translation>Dieses Symbol ist einfarbig: Es wird nur dort gefunden, wo die Farben genau gleich sind, ohne Toleranz. Schneiden Sie ein Symbol mit seiner Zeichnung aus.</translation>
    </message>
    <message>
        <source>Leeg: klik om een icoon te leren</source>
        <translation>Leer: Klicken, um ein Symbol zu lernen</translation>
    </message>
    <message>
        <source>Hoe lang is de lijn van %1 pixels? Bijvoorbeeld 100 m, 1,5 km, 500 ft of 0,1 mi (zonder eenheid: meter).</source>
        <translation>Wie lang ist die Linie von %1 Pixeln? Zum Beispiel 100 m, 1,5 km, 500 ft oder 0,1 mi (ohne Einheit: Meter).</translation>
    </message>
    <message>
        <source>Volg de kaart is uitgezet: Windows houdt dit venster niet buiten de schermkopie, zodat niet te lezen is wat eronder ligt.</source>
        <translation>Karte folgen wurde ausgeschaltet: Windows hält dieses Fenster nicht aus der Bildschirmkopie heraus, sodass nicht zu lesen ist, was darunter liegt.</translation>
    </message>
    <message>
        <source>Google Maps autozoom is niet gekoppeld. Beweeg de muis naar het &apos;+&apos; teken van Google Maps zoom</source>
        <translation>Google-Maps-Autozoom ist nicht gekoppelt. Bewegen Sie die Maus auf das „+“ des Google-Maps-Zooms</translation>
    </message>
    <message>
        <source>Google Maps autozoom</source>
        <translation>Google-Maps-Autozoom</translation>
    </message>
    <message>
        <source>Volg de kaart: aan. Versleep en zoom de kaart door het venster heen; de cirkels volgen. Klik om uit te zetten</source>
        <translation>Karte folgen: an. Verschieben und zoomen Sie die Karte durch das Fenster hindurch; die Kreise folgen. Klicken zum Ausschalten</translation>
    </message>
    <message>
        <source>Volg de kaart: versleep en zoom de kaart door het venster heen, de cirkels volgen</source>
        <translation>Karte folgen: Verschieben und zoomen Sie die Karte durch das Fenster hindurch, die Kreise folgen</translation>
    </message>
    <message>
        <source>Volg de kaart kan niet op dit bureaublad: het scherm onder het venster is hier niet snel genoeg te lezen. Het werkt onder X11 en Windows</source>
        <translation>Karte folgen ist auf dieser Arbeitsfläche nicht möglich: Der Bildschirm unter dem Fenster lässt sich hier nicht schnell genug lesen. Es funktioniert unter X11 und Windows</translation>
    </message>
    <message>
        <source>Volg de kaart kan niet: Windows kan dit venster niet buiten de schermkopie houden (Windows 10 versie 2004 of nieuwer nodig)</source>
        <translation>Karte folgen ist nicht möglich: Windows kann dieses Fenster nicht aus der Bildschirmkopie heraushalten (Windows 10 Version 2004 oder neuer nötig)</translation>
    </message>
    <message>
        <source>Volg de kaart kan niet: de X-server bewaart de inhoud van de vensters niet (Composite of DAMAGE ontbreekt)</source>
        <translation>Karte folgen ist nicht möglich: Der X-Server bewahrt den Inhalt der Fenster nicht auf (Composite oder DAMAGE fehlt)</translation>
    </message>
    <message>
        <source>Versleep het gridkader aan de rand; de kaart erbinnen volgt de muis</source>
        <translation>Ziehen Sie den Rasterrahmen am Rand; die Karte darin folgt der Maus</translation>
    </message>
    <message>
        <source>Schaal niet gemeten: de cirkels kunnen veel te groot of te klein zijn. Leg de schaalbalk van de kaart naast of onder het venster, meet met de liniaal of kies de schaal met de schuif.</source>
        <translation>Maßstab nicht gemessen: Die Kreise können viel zu groß oder zu klein sein. Legen Sie die Maßstabsleiste der Karte neben oder unter das Fenster, messen Sie mit dem Lineal oder wählen Sie den Maßstab mit dem Schieberegler.</translation>
    </message>
    <message>
        <source>Bitmap bestanden (*.bmp)</source>
        <translation>Bitmap-Dateien (*.bmp)</translation>
    </message>
    <message>
        <source>Google Maps autozoom is gekoppeld</source>
        <translation>Google-Maps-Autozoom ist gekoppelt</translation>
    </message>
    <message>
        <source>Neem screenshot</source>
        <translation>Bildschirmfoto aufnehmen</translation>
    </message>
    <message>
        <source>Start scan</source>
        <translation>Suchlauf starten</translation>
    </message>
    <message>
        <source>Gridscan</source>
        <translation>Suchlauf im Raster</translation>
    </message>
    <message>
        <source>Volledig scherm scan</source>
        <translation>Suchlauf über den ganzen Bildschirm</translation>
    </message>
    <message>
        <source>Muispointer scan</source>
        <translation>Suchlauf am Mauszeiger</translation>
    </message>
    <message>
        <source>Save &amp; edit</source>
        <translation>Speichern und bearbeiten</translation>
    </message>
    <message>
        <source>Stop scan</source>
        <translation>Suchlauf anhalten</translation>
    </message>
    <message>
        <source>Meet schaal: sleep over de schaalbalk van de kaart, of over een andere afstand die u kent</source>
        <translation>Maßstab messen: Ziehen Sie über die Maßstabsleiste der Karte oder über eine andere Strecke, die Sie kennen</translation>
    </message>
    <message>
        <source>Schaal</source>
        <translation>Maßstab</translation>
    </message>
    <message>
        <source>Maak icoon</source>
        <translation>Neues Symbol</translation>
    </message>
    <message>
        <source>Knip het icoon vanuit het scherm</source>
        <translation>Das Symbol aus dem Bildschirm ausschneiden</translation>
    </message>
    <message>
        <source>Wis icoon</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Wis het icoon</source>
        <translation>Das Symbol löschen</translation>
    </message>
    <message>
        <source>Zoeken naar dit icoon</source>
        <translation>Symbol suchen</translation>
    </message>
    <message>
        <source>Vink dit aan om deze icoontjes te omcirkelen tijdens het scannen</source>
        <translation>Ankreuzen, um diese Symbole beim Suchlauf einzukreisen</translation>
    </message>
    <message>
        <source>Open bestand</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Openen vanuit bmp bestand (16x16 pixels)</source>
        <translation>Aus einer BMP-Datei öffnen (16×16 Pixel)</translation>
    </message>
    <message>
        <source>Eigen punt weghalen</source>
        <translation>Eigenen Punkt entfernen</translation>
    </message>
    <message>
        <source>Eigen punt hier</source>
        <translation>Eigener Punkt hier</translation>
    </message>
    <message>
        <source>Plaatje voor de reviewer opslaan</source>
        <translation>Bild für den Reviewer speichern</translation>
    </message>
    <message>
        <source>Plaatje voor de reviewer opgeslagen in &quot;%1&quot;.</source>
        <translation>Bild für den Reviewer gespeichert in „%1“.</translation>
    </message>
    <message>
        <source>Er is niets om op te slaan: het raster ligt buiten het beeld.</source>
        <translation>Nichts zu speichern: Das Raster liegt außerhalb des Bildes.</translation>
    </message>
    <message>
        <source>Iconen: alle soorten die gezocht worden</source>
        <translation>Symbole: alle Arten, nach denen gesucht wird</translation>
    </message>
</context>
<context>
    <name>TesseractTextReader</name>
    <message>
        <source>De taalgegevens voor het lezen van de schaalbalk (%1) zijn niet gevonden in %2.</source>
        <translation>Die Sprachdaten zum Lesen der Maßstabsleiste (%1) wurden nicht gefunden in %2.</translation>
    </message>
    <message>
        <source>Tesseract kan ze niet laden.</source>
        <translation>Tesseract kann sie nicht laden.</translation>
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
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>ViewGuide</name>
    <message>
        <source>Zo werkt Ringwacht</source>
        <translation>So funktioniert Ringwacht</translation>
    </message>
    <message>
        <source>Nog geen icoon geleerd: klik links een lege knop, dan &quot;Maak icoon&quot;, en klik een cache-icoon op de kaart.</source>
        <translation>Noch kein Symbol gelernt: Klicken Sie links auf eine leere Schaltfläche, dann auf „Neues Symbol“, und klicken Sie auf ein Cache-Symbol auf der Karte.</translation>
    </message>
    <message>
        <source>Leg dit venster over de kaart in je browser en druk op de camera: het venster toont dan de kaart eronder.</source>
        <translation>Legen Sie dieses Fenster über die Karte in Ihrem Browser und klicken Sie auf die Kamera: Das Fenster zeigt dann die Karte darunter.</translation>
    </message>
    <message>
        <source>Leer een cache-icoon: klik een lege knop, dan &quot;Maak icoon&quot;, en klik een icoon op de kaart.</source>
        <translation>Lernen Sie ein Cache-Symbol: Klicken Sie auf eine leere Schaltfläche, dann auf „Neues Symbol“, und klicken Sie auf ein Symbol auf der Karte.</translation>
    </message>
    <message>
        <source>Kies &quot;Volledig scherm scan&quot; en druk op het oog: om elk geleerd icoon komt een cirkel van 161 m. Of beweeg de muis over de kaart.</source>
        <translation>Wählen Sie „Suchlauf über den ganzen Bildschirm“ und klicken Sie auf das Auge: Um jedes gelernte Symbol kommt ein Kreis von 161 m. Oder bewegen Sie die Maus über die Karte.</translation>
    </message>
</context>
</TS>
