// The page's words in English and Romanian. The module writes English, byte
// for byte as the console program: what it says is put into Romanian here by
// its stable code (a warning), its error number and place (a fault) or its
// fixed wording (the chart's caption and table), never by changing the module.
"use strict";

// Returns the page's language tools; see the contract of each member below.
function standwaveLanguages() {
  // Romanian counts take "de" from 20 on ("20 de perioade"), except 1 to 19 past each hundred.
  const de = (n) => (Math.abs(n) % 100 >= 20 || (Math.abs(n) >= 100 && Math.abs(n) % 100 === 0) ? "de " : "");
  // "1 perioadă", "2 perioade", "20 de perioade".
  const count = (n, one, many) => (Number(n) === 1 ? `1 ${one}` : `${n} ${de(Number(n))}${many}`);
  // A list the module writes ("1, 2 and 3", "... and 4 more") in Romanian.
  const list = (text) => text.replace(/ and (\d+) more$/, " și încă $1").replace(/ and /g, " și ");
  const walls = {copper: "cupru", brass: "alamă", aluminium: "aluminiu", aluminum: "aluminiu", silver: "argint",
                 gold: "aur"};

  // The page's own texts by key: a string, or a function of the values it shows.
  const en = {
    loading: "The program is still loading.",
    chooseFile: "Choose a measurement file.",
    noRun: "No run yet.",
    correctFields: "Correct the marked fields, then run.",
    done: "Done.",
    stopped: (code) => `The run stopped with error ${code}.`,
    pageFailed: "The page could not finish the run.",
    pageAdvice: "What to try: reload the page and run again; a smaller measurement file needs less memory.",
    moduleStopped: (what) => `the program stopped (${what}); reload the page`,
    inUse: (name, size) => `In use: ${name}, ${size} bytes.`,
    pressRun: (name, size) => `${name}: ${size} bytes. Press Run.`,
    tooLarge: (name, mib) => `${name} holds ${mib} MiB; the page takes measurement files of up to 64 MiB (a valid ` +
                             "one holds at most 797 readings).",
    notRead: "The file was not read.",
    unreadable: (name, why) => `${name} could not be read: ${why}`,
    distanceNotWhole: "Not a whole number from -32768 to 32767.",
    lengthNotNumber: "Not a number the program reads: use a decimal point (12.5), no comma.",
    stepRefused: "Not a positive number of mm the program reads, such as 0.5 or 2.5E-1.",
    smoothRefused: "Not an odd number of readings up to 797, such as 9 (1 for none).",
    enterDistance: "Enter the extremum distance, a whole number of steps.",
    enterLength: "Enter the guide length in cm.",
    enterMeasurementName: "Enter the measurement file's name.",
    enterReportName: "Enter a name for the report.",
    enterPlotName: "Enter a name for the plot file.",
    blankJson: "A name of blanks alone: give a name, or leave it empty for no JSON file.",
    blankCsv: "A name of blanks alone: give a name, or leave it empty for no CSV file.",
    warningOne: "Warning",
    warningsMany: (n) => `${n} warnings`,
    download: (name) => "Download " + name,
    suggested: (distance) => `Suggested extremum distance: ${distance}`,
    suggestedWindow: (window) => ` with smoothing over ${window} readings`,
    suggestedPeriod: (period) => ` (the readings' period is ${period} samples)`,
    suggestedInUse: ", the one in use.",
    suggestedAuto: ", in use (auto).",
    suggestedEnd: ".",
    noSuggestion: "No extremum distance to suggest: the readings show no period.",
    useDistance: (distance) => `Use ${distance}`,
    useDistanceWindow: (distance, window) => `Use ${distance}, smoothing ${window}`,
    noPeriodSummary: "No period was found in the readings (error 200 at 0003:0023)",
    errorSummary: (code, meaning, location) => `Error ${code}: ${meaning}` + (location ? ` (at ${location})` : ""),
    whatToTry: (advice) => "What to try: " + advice,
    stoppedMeaning: "the run stopped",
    periods: (n) => `${n} period${n === 1 ? "" : "s"}`,
    meanAttenuation: (mean) => `mean attenuation ${mean} dB/cm`,
    onePeriodNoInterval: " (one period: no interval)",
    noInterval: " (no interval)",
    interval: (half) => ` ± ${half} (95 %, scatter of the periods)`,
    deviation: (percent) => `deviation ${percent} %`,
    spread: (sd, se, n) => `standard deviation of the periods' attenuations ${sd} dB/cm, standard error of their ` +
                           `mean ${se} dB/cm (${n}\u00a0periods)`,
    fitNone: "fit of the whole pattern: no result (see the warnings)",
    fitSamples: (value) => `${value} samples`,
    fitLine: (a, half, g, vswr, wavelength) => `fit of the whole pattern: attenuation ${a} ± ${half} dB/cm (95 %, ` +
                                               `expanded) · |G| ${g} · VSWR ${vswr} · guide wavelength ${wavelength}`,
    legendMaximum: "maximum",
    legendMinimum: "minimum",
    legendBands: (falling) => falling ? "periods, minimum to maximum" : "periods, maximum to minimum",
    legendRejected: "rejected: contrast outside (0, 1)",
    chartLabel: (title, subtitle) => `readings over sample number, with the periods found: ${title}, ${subtitle}`,
    suggestionSuffix: " (the suggested distance, below)",
    convertColumn: "the console program's 'standwave convert --column 2'",
  };
  // What each error number means, in the words of the guide's error numbers (doc/guide/errors.md).
  const errorsEn = {
    1: "no distance to suggest", 2: "file not found", 3: "folder not found, or name too long", 4: "too many open files", 5: "access denied",
    100: "read error", 101: "disk full", 106: "malformed number", 150: "read-only file system",
    152: "device not ready", 160: "device write fault", 161: "device read fault", 200: "division by zero",
    201: "too many readings or periods", 203: "out of memory", 205: "result beyond the real range",
    207: "invalid real operation", 64: "the step or the guide was refused",
  };
  const adviceEn = {
    nameAsChosen: (name) => `Type the measurement file's name as it was chosen (${name}), or choose the file again.`,
    giveName: "Give the file a name.",
    plainName: "Leave the folder out and shorten the name: the page keeps every file in one folder, as a plain name " +
               "such as report.txt.",
    notFolder: "Name the measurement file itself, not a folder.",
    ownName: "Give each output its own name, different from the measurement file, the other outputs and the folder.",
    fileNumber: "Correct the measurement file at the line named: one reading per line, with a decimal point, no comma " +
                "(the console program's standwave convert rewrites a spreadsheet's file).",
    answerNumber: "Correct the answer: numbers use a decimal point, no comma.",
    lengthZero: "Give the guide length in cm, a number other than 0.",
    pressSuggested: (distance) => `Press "Use ${distance}" below: the extremum distance the readings suggest.`,
    convertColumn: "Make a measurement file of the readings' column with the console program's standwave convert " +
                   "(--column 2), and choose that file.",
    smallerDistance: "Move the distance's slider to a smaller extremum distance, or check the readings in the chart.",
    checkLength: "Check the guide length (not 0) and the readings.",
    fewerReadings: "Choose a file of at most 797 readings: split it.",
    splitFile: "Split the measurement file into files of fewer readings.",
    pressOrLarger: (distance) => `Press "Use ${distance}" below, or move the distance's slider to a larger one.`,
    largerDistance: "Move the distance's slider to a larger extremum distance, so that at most 30 periods are found.",
    smallerFile: "Reload the page, or use a smaller measurement file.",
    outOfRange: "Check the readings and the guide length for values far out of range.",
    checkAll: "Check the answers and the measurement file, then run again.",
    autoNone: "Turn auto off and give the extremum distance: the readings suggest none.",
  };

  const ro = {
    loading: "Programul încă se încarcă.",
    chooseFile: "Alegeți un fișier de măsurători.",
    noRun: "Nicio rulare încă.",
    correctFields: "Corectați câmpurile marcate, apoi rulați.",
    done: "Gata.",
    stopped: (code) => `Rularea s-a oprit cu eroarea ${code}.`,
    pageFailed: "Pagina nu a putut încheia rularea.",
    pageAdvice: "Ce puteți încerca: reîncărcați pagina și rulați din nou; un fișier de măsurători mai mic cere mai " +
                "puțină memorie.",
    moduleStopped: (what) => `programul s-a oprit (${what}); reîncărcați pagina`,
    inUse: (name, size) => `În lucru: ${name}, ${count(size, "octet", "octeți")}.`,
    pressRun: (name, size) => `${name}: ${count(size, "octet", "octeți")}. Apăsați Rulează.`,
    tooLarge: (name, mib) => `${name} are ${mib} MiB; pagina primește fișiere de măsurători de cel mult 64 MiB ` +
                             "(unul valid are cel mult 797 de citiri).",
    notRead: "Fișierul nu a fost citit.",
    unreadable: (name, why) => `${name} nu a putut fi citit: ${why}`,
    distanceNotWhole: "Nu este un număr întreg de la -32768 la 32767.",
    lengthNotNumber: "Nu este un număr pe care programul îl citește: folosiți punctul zecimal (12.5), nu virgula.",
    stepRefused: "Nu este un număr pozitiv de mm pe care programul îl citește, precum 0.5 sau 2.5E-1.",
    smoothRefused: "Nu este un număr impar de citiri de cel mult 797, precum 9 (1 pentru niciuna).",
    enterDistance: "Introduceți distanța dintre extreme, un număr întreg de pași.",
    enterLength: "Introduceți lungimea ghidului în cm.",
    enterMeasurementName: "Introduceți numele fișierului de măsurători.",
    enterReportName: "Introduceți un nume pentru raport.",
    enterPlotName: "Introduceți un nume pentru fișierul pentru grafică.",
    blankJson: "Un nume numai din spații: dați un nume sau lăsați câmpul gol pentru niciun fișier JSON.",
    blankCsv: "Un nume numai din spații: dați un nume sau lăsați câmpul gol pentru niciun fișier CSV.",
    warningOne: "Avertisment",
    warningsMany: (n) => count(n, "avertisment", "avertismente"),
    download: (name) => "Descarcă " + name,
    suggested: (distance) => `Distanța dintre extreme sugerată: ${distance}`,
    suggestedWindow: (window) => ` cu netezire pe ${count(window, "citire", "citiri")}`,
    suggestedPeriod: (period) => ` (perioada citirilor este de ${period} eșantioane)`,
    suggestedInUse: ", cea folosită.",
    suggestedAuto: ", folosită (auto).",
    suggestedEnd: ".",
    noSuggestion: "Nicio distanță dintre extreme de sugerat: citirile nu arată nicio perioadă.",
    useDistance: (distance) => `Folosește ${distance}`,
    useDistanceWindow: (distance, window) => `Folosește ${distance}, netezire ${window}`,
    noPeriodSummary: "Nu s-a găsit nicio perioadă în citiri (eroarea 200 la 0003:0023)",
    errorSummary: (code, meaning, location) => `Eroarea ${code}: ${meaning}` + (location ? ` (la ${location})` : ""),
    whatToTry: (advice) => "Ce puteți încerca: " + advice,
    stoppedMeaning: "rularea s-a oprit",
    periods: (n) => count(n, "perioadă", "perioade"),
    meanAttenuation: (mean) => `atenuarea medie ${mean} dB/cm`,
    onePeriodNoInterval: " (o singură perioadă: fără interval)",
    noInterval: " (fără interval)",
    interval: (half) => ` ± ${half} (95 %, împrăștierea perioadelor)`,
    deviation: (percent) => `abaterea relativă ${percent} %`,
    spread: (sd, se, n) => `abaterea standard a atenuărilor perioadelor ${sd} dB/cm, eroarea standard a mediei lor ` +
                           `${se} dB/cm (${count(n, "perioadă", "perioade").replace(" ", "\u00a0")})`,
    fitNone: "ajustarea întregii unde staționare: niciun rezultat (vedeți avertismentele)",
    fitSamples: (value) => `${value} eșantioane`,
    fitLine: (a, half, g, vswr, wavelength) => `ajustarea întregii unde staționare: atenuarea ${a} ± ${half} dB/cm (95 %, ` +
                                               `extinsă) · |G| ${g} · VSWR ${vswr} · lungimea de undă în ghid ` +
                                               wavelength,
    legendMaximum: "maxim",
    legendMinimum: "minim",
    legendBands: (falling) => falling ? "perioade, de la minim la maxim" : "perioade, de la maxim la minim",
    legendRejected: "respinse: contrast în afara (0, 1)",
    chartLabel: (title, subtitle) => `citirile după numărul eșantionului, cu perioadele găsite: ${title}, ${subtitle}`,
    suggestionSuffix: " (distanța sugerată, mai jos)",
    convertColumn: "comanda „standwave convert --column 2” a programului de consolă",
  };
  const errorsRo = {
    1: "nicio distanță de sugerat", 2: "fișier negăsit", 3: "dosar negăsit sau nume prea lung", 4: "prea multe fișiere deschise", 5: "acces refuzat",
    100: "eroare de citire", 101: "disc plin", 106: "număr greșit scris", 150: "sistem de fișiere numai pentru citire",
    152: "dispozitiv nepregătit", 160: "eroare de scriere pe dispozitiv", 161: "eroare de citire de pe dispozitiv",
    200: "împărțire la zero", 201: "prea multe citiri sau perioade", 203: "memorie insuficientă",
    205: "rezultat în afara domeniului numerelor reale", 207: "operație cu numere reale nevalidă",
    64: "pasul sau ghidul a fost refuzat",
  };
  const adviceRo = {
    nameAsChosen: (name) => `Scrieți numele fișierului de măsurători așa cum a fost ales (${name}) sau alegeți din ` +
                            "nou fișierul.",
    giveName: "Dați un nume fișierului.",
    plainName: "Lăsați deoparte dosarul și scurtați numele: pagina ține toate fișierele într-un singur dosar, cu un " +
               "nume simplu precum report.txt.",
    notFolder: "Numiți chiar fișierul de măsurători, nu un dosar.",
    ownName: "Dați fiecărui fișier scris un nume propriu, diferit de fișierul de măsurători, de celelalte fișiere și " +
             "de dosar.",
    fileNumber: "Corectați fișierul de măsurători la linia numită: o citire pe linie, cu punct zecimal, fără virgulă " +
                "(comanda standwave convert a programului de consolă rescrie fișierul unui program de calcul tabelar).",
    answerNumber: "Corectați răspunsul: numerele se scriu cu punct zecimal, fără virgulă.",
    lengthZero: "Dați lungimea ghidului în cm, un număr diferit de 0.",
    pressSuggested: (distance) => `Apăsați „Folosește ${distance}” mai jos: distanța dintre extreme pe care o sugerează ` +
                                  "citirile.",
    convertColumn: "Faceți un fișier de măsurători din coloana citirilor cu comanda standwave convert a programului de " +
                   "consolă (--column 2) și alegeți acel fișier.",
    smallerDistance: "Mutați cursorul distanței la o distanță dintre extreme mai mică sau verificați citirile în diagramă.",
    checkLength: "Verificați lungimea ghidului (nu 0) și citirile.",
    fewerReadings: "Alegeți un fișier de cel mult 797 de citiri: împărțiți-l.",
    splitFile: "Împărțiți fișierul de măsurători în fișiere cu mai puține citiri.",
    pressOrLarger: (distance) => `Apăsați „Folosește ${distance}” mai jos sau mutați cursorul distanței la una mai mare.`,
    largerDistance: "Mutați cursorul distanței la o distanță dintre extreme mai mare, astfel încât să fie găsite cel " +
                    "mult 30 de perioade.",
    smallerFile: "Reîncărcați pagina sau folosiți un fișier de măsurători mai mic.",
    outOfRange: "Căutați în citiri și în lungimea ghidului valori cu mult în afara domeniului.",
    checkAll: "Verificați răspunsurile și fișierul de măsurători, apoi rulați din nou.",
    autoNone: "Debifați auto și dați distanța dintre extreme: citirile nu sugerează niciuna.",
  };

  // The page's fixed texts in Romanian: [selector, attribute or "" for the
  // contents (HTML), text]. English is what the page holds as written.
  const fixedRo = [
    ["#tagline", "", "Analiza undei staționare din citirile detectorului de-a lungul ghidului de undă: chiar nucleul " +
                     "programului de consolă, în această pagină."],
    ["#dialogueTitle", "", "Dialog"],
    ["#fileLabel", "", "Fișierul de măsurători (alegeți-l sau trageți-l aici)"],
    ["#fileButton", "", "Alegeți un fișier"],
    ["#example", "", "Încarcă exemplul"],
    ["#distanceHint", "", "distanța dintre extreme: cel mai mic număr de pași pe care îi face o coborâre pentru a " +
                          "încheia o perioadă"],
    ["#distanceSlider", "aria-label", "distanța dintre extreme, rulează din nou când se mișcă"],
    ["#distanceAutoHint", "", "distanța pe care o sugerează citirile și fereastra ei de netezire, dacă netezirea nu " +
                              "este dată mai jos, ca la <span class=\"option\">--distance auto</span>"],
    ["#lengthHint", "", "lungimea ghidului în cm"],
    ["#measurementNameHint", "", "fișierul de măsurători de încărcat: numele fișierului ales mai sus"],
    ["#reportNameHint", "", "raportul de scris"],
    ["#plotNameHint", "", "fișierul pentru grafică de scris"],
    ["label[for=chartName]", "", "diagramă:"],
    ["#chartNameHint", "", "numele fișierului SVG al diagramei, ca la --chart; lăsați câmpul gol pentru nicio diagramă"],
    ["label[for=jsonName]", "", "fișier JSON:"],
    ["#jsonNameHint", "", "rezultatele pentru alte programe, ca la <span class=\"option\">--json</span>; lăsați " +
                          "câmpul gol pentru niciunul"],
    ["label[for=csvName]", "", "fișier CSV:"],
    ["#csvNameHint", "", "tabelul perioadelor pentru un program de calcul tabelar, ca la <span " +
                         "class=\"option\">--csv</span>; lăsați câmpul gol pentru niciunul"],
    ["label[for=step]", "", "pas:"],
    ["#stepHint", "", "mm între citiri, ca la --step: axa x a diagramei în mm și lungimea de undă în ghid; lăsați " +
                      "câmpul gol pentru niciunul"],
    ["label[for=unit]", "", "unitate:"],
    ["#unitHint", "", "unitatea citirilor (mV), ca la <span class=\"option\">--unit</span>: pe axa diagramei și în " +
                      "fișierul JSON; lăsați câmpul gol pentru niciuna"],
    ["label[for=smooth]", "", "netezire:"],
    ["#smoothHint", "", "o fereastră impară de citiri, ca la <span class=\"option\">--smooth</span>: perioadele se " +
                        "decupează din citirile netezite pe ea; lăsați câmpul gol (sau 1) pentru niciuna"],
    ["label[for=guide]", "", "ghid:"],
    ["#guideHint", "", "ca la --guide: LĂȚIMExÎNĂLȚIME în mm (22.86x10.16) sau un nume (WR-90), pentru teoria modului " +
                       "TE10 în fișierul JSON; lăsați câmpul gol pentru niciunul"],
    ["label[for=frequency]", "", "frecvență:"],
    ["#frequencyHint", "", "GHz, ca la --frequency (cere ghidul): lungimea de undă în ghid după teorie; lăsați câmpul " +
                           "gol pentru niciuna"],
    ["label[for=wall]", "", "pereți:"],
    ["#wallHint", "", "un metal (copper, brass, aluminium, silver, gold: cupru, alamă, aluminiu, argint, aur) ca la " +
                      "--wall sau o conductivitate în S/m ca la --wall-conductivity (cere frecvența); lăsați câmpul " +
                      "gol pentru niciunul"],
    ["label[for=detector]", "", "detector:"],
    ["#detectorHint", "", "legea detectorului, ca la --detector: linear (liniară), square (pătratică: un cristal la " +
                          "nivel mic) sau un exponent N, citiri proporționale cu |V|^N; lăsați câmpul gol pentru " +
                          "liniară"],
    ["label[for=loadReflection]", "", "reflexia sarcinii:"],
    ["#loadReflectionHint", "", "modulul reflexiei sarcinii în (0, 1), ca la --load-reflection; lăsați câmpul gol " +
                                "pentru valoarea 0.284 a formulei"],
    ["label[for=lengthUncertainty]", "", "u(lungime):"],
    ["#lengthUncertaintyHint", "", "incertitudinea standard a lungimii ghidului în cm, ca la --length-uncertainty, " +
                                   "pentru bugetul ajustării; lăsați câmpul gol pentru 0"],
    ["label[for=loadUncertainty]", "", "u(sarcină):"],
    ["#loadUncertaintyHint", "", "incertitudinea standard a reflexiei sarcinii, ca la --load-uncertainty, pentru " +
                                 "bugetul ajustării; lăsați câmpul gol pentru 0"],
    ["label[for=shortMinimum]", "", "minimul cu scurtcircuit:"],
    ["#shortMinimumHint", "", "mm pe axa citirilor (cere pasul), ca la <span class=\"option\">--short-minimum</span>: " +
                              "unde era un minim cu un scurtcircuit în locul sarcinii, pentru impedanța sarcinii; " +
                              "lăsați câmpul gol pentru niciunul"],
    ["label[for=axisToward]", "", "pozițiile cresc spre:"],
    ["#axisTowardHint", "", "ca la <span class=\"option\">--axis-toward</span>"],
    ["#axisTowardGenerator", "", "generator"],
    ["#axisTowardLoad", "", "sarcină"],
    ["label[for=impedance]", "", "impedanța de undă:"],
    ["#impedanceHint", "", "ohmi, ca la <span class=\"option\">--impedance</span>, pentru impedanța sarcinii în ohmi; " +
                           "lăsați câmpul gol pentru cea a modului TE10 al ghidului (cu ghid și frecvență) sau " +
                           "niciuna"],
    ["label[for=smithName]", "", "diagrama Smith:"],
    ["#smithNameHint", "", "numele fișierului diagramei Smith, ca la <span class=\"option\">--smith</span> (cu minimul " +
                           "cu scurtcircuit); lăsați câmpul gol pentru niciunul"],
    ["#run", "", "Rulează"],
    ["#outcomeTitle", "", "Rezultat"],
    ["#useSuggestion", "", "Folosește-o"],
    ["#warningsTitle", "", "Avertismente"],
    ["#chartHeading", "", "Diagramă"],
    ["#chartTable", "aria-label", "tabelul diagramei"],
    ["#smithHeading", "", "Diagrama Smith"],
    ["#consoleHeading", "", "Consolă"],
    ["#reportHeading", "", "Raport"],
    ["#plotHeading", "", "Fișierul pentru grafică"],
    ["#languages", "aria-label", "Limba paginii"],
  ];

  // The Romanian of a warning, by its code, from the module's English text;
  // null when the text is not one the page knows.
  const warningsRo = {
    "contrast-above-reflection": [/^periods? (.+?) (?:has|have) a contrast k of (\S+) or more, (so|beyond)/,
      (m, s) => `${/^periods /.test(s) ? "perioadele" : "perioada"} ${list(m[1])} ${/^periods /.test(s) ? "au" : "are"} ` +
                `un contrast k de ${m[2]} sau mai mare, ` +
                (m[3] === "so" ? "deci o atenuare de 0 sau mai mică " : "peste reflexia pe care o presupune atenuarea ") +
                `(a = (4.34 / L)(ln ${m[2]} - ln k))`],
    "rejected-candidates": [/^(\d+) candidates? (?:was|were) dropped for a contrast outside \(0, 1\), at samples? (.+)$/,
      (m) => (Number(m[1]) === 1 ? "1 candidat a fost respins" : `${m[1]} ${de(Number(m[1]))}candidați au fost respinși`) +
             " pentru un contrast în afara intervalului (0, 1), la " +
             `${Number(m[1]) === 1 ? "eșantionul" : "eșantioanele"} ${list(m[2])}`],
    "rejected-nonpositive-extremes": [/^(\d+) candidates? (?:was|were) dropped .* N = (\S+), at samples? (.+)$/,
      (m) => (Number(m[1]) === 1 ? "1 candidat a fost respins" : `${m[1]} ${de(Number(m[1]))}candidați au fost respinși`) +
             " pentru un maxim sau un minim de 0 sau mai mic, care nu are rădăcină după legea detectorului " +
             `N = ${m[2]}, la ${Number(m[1]) === 1 ? "eșantionul" : "eșantioanele"} ${list(m[3])}`],
    "few-periods": [/^only (\d+) periods?:/,
      (m) => `doar ${count(m[1], "perioadă", "perioade")}: contrastele alternative au nevoie de trei, deci sunt egale cu k`],
    "alternative-abandoned": [/^an alternative contrast fell outside/,
      () => "un contrast alternativ a ieșit din intervalul (0, 1), deci seria alternativă este abandonată și egală cu k"],
    "length-not-positive": [/^the guide length is 0 or less/,
      () => "lungimea ghidului este 0 sau mai mică, deci fiecare atenuare are semnul inversat"],
    "large-spread": [/^the periods' attenuations spread by (\S+) % of their mean(, with the suggested)?/,
      (m) => `atenuările perioadelor se împrăștie cu ${m[1]} % din media lor` +
             (m[2] ? ", cu distanța și fereastra sugerate: citirile înseși variază prea mult pentru metoda perioadelor " +
                     "(zgomot, derivă sau un contrast apropiat de cel al reflexiei); o fereastră --smooth mai largă " +
                     "stabilizează extremele"
                   : ": verificați distanța dintre extreme (standwave --suggest)")],
    "coarse-sampling": [/^a period spans (\d+) samples/,
      (m) => `o perioadă cuprinde în medie ${count(m[1], "eșantion", "eșantioane")}, ` +
             `${Number(m[1]) === 1 ? "prea puțin" : "prea puține"} pentru a-i prinde adevăratul maxim și minim`],
    "uneven-periods": [/^successive minima lie (\d+) to (\d+) samples apart, .*?(, even with the suggested)?/,
      (m, s) => `minimele succesive sunt la ${m[1]} până la ` +
                `${Number(m[2]) === 1 ? "1 eșantion" : `${m[2]} ${de(Number(m[2]))}eșantioane`} distanță, deci tăierea ` +
                "a sărit sau a despărțit cicluri ale undei staționare" +
                (/even with the suggested/.test(s) ? ", chiar și cu distanța și fereastra sugerate: încercați o fereastră " +
                                                     "--smooth mai largă"
                                                   : ": verificați distanța dintre extreme (standwave --suggest)")],
    "nonpositive-readings": [/^(\d+) readings? (?:is|are) 0 or negative \(the first at sample (\d+)\)/,
      (m) => (Number(m[1]) === 1 ? "1 citire este 0 sau negativă" : `${m[1]} ${de(Number(m[1]))}citiri sunt 0 sau negative`) +
             ` (prima la eșantionul ${m[2]}), deși citirile unui detector pe o undă staționară sunt toate pozitive`],
    "trailing-zero": [/^the last reading \(sample (\d+)\)/,
      (m) => `ultima citire (eșantionul ${m[1]}) este 0, iar cea dinaintea ei nu: verificați ca fișierul să nu se ` +
             "încheie cu un 0 care nu a fost o măsurătoare"],
    "second-number": [/^(\d+) lines? of readings holds? a second number \(the first at sample (\d+)\)/,
      (m) => (Number(m[1]) === 1 ? "1 linie de citiri conține" : `${m[1]} ${de(Number(m[1]))}linii de citiri conțin`) +
             ` un al doilea număr (prima la eșantionul ${m[2]}), care nu este citit: doar primul număr al unei linii ` +
             "este citirea; pentru un tabel de poziții și citiri, „standwave convert --column 2” face un fișier de " +
             "măsurători din citiri"],
    "fit-failed": [/^the fit of the whole pattern gave no result: (.+)$/,
      (m) => `ajustarea întregii unde staționare nu a dat niciun rezultat: ${fitReasonsRo[m[1]] || m[1]}`],
    "methods-disagree": [/^the periods' attenuation (\S+) dB\/cm and the fit's (\S+) dB\/cm .*resolution \((\S+)\)/,
      (m) => `atenuarea perioadelor, ${m[1]} dB/cm, și cea a ajustării, ${m[2]} dB/cm, diferă peste incertitudinile ` +
             `lor și rezoluția perioadelor (${m[3]}): extreme zgomotoase sau o lege ori o sarcină greșită`],
    "clipped": [/^(\d+) readings? stands? at the (highest|lowest) value, (\S+)/,
      (m) => (Number(m[1]) === 1 ? "1 citire stă" : `${m[1]} ${de(Number(m[1]))}citiri stau`) +
             (m[2] === "highest"
                 ? ` la valoarea cea mai mare, ${m[3]} (vârfuri plate): detectorul s-a saturat sau înregistrarea a fost ` +
                   "tăiată la un plafon, deci maximele nu sunt ale undei staționare"
                 : ` la valoarea cea mai mică, ${m[3]} (funduri plate): detectorul s-a saturat sau înregistrarea a fost ` +
                   "tăiată la un prag de jos, deci minimele nu sunt ale undei staționare")],
    "gain-drift": [/^the readings' level changes by (\S+) % along the record and their ripple with it \(by (\S+) %\)/,
      (m) => `nivelul citirilor se schimbă cu ${m[1]} % de-a lungul înregistrării, iar ondulația lor odată cu el (cu ` +
             `${m[2]} %): câștigul detectorului a derivat, deci perioadele de la început și de la sfârșit diferă`],
    "offset-drift": [/^the readings' mean level changes by (\S+) % along the record while their ripple does not \((\S+) %\)/,
      (m) => `nivelul mediu al citirilor se schimbă cu ${m[1]} % de-a lungul înregistrării, pe când ondulația lor nu ` +
             `(${m[2]} %): zeroul detectorului a derivat, ceea ce deplasează fiecare contrast`],
    "detector-law": [/^the (?:pattern's shape fits|fit of the whole pattern is significantly better with) a (square-law|linear) detector/,
      (m, s) => {
        const square = m[1] === "square-law";
        if (/F test/.test(s))
          return "ajustarea întregii unde staționare este semnificativ mai bună cu un detector " +
                 (square ? "pătratic decât cu cel liniar pe care îl presupune rularea"
                         : "liniar decât cu legea pe care o presupune rularea") +
                 ` (un test F al celor două legi, la 1 %): încercați --detector ${square ? "square" : "linear"}`;
        return square
            ? "forma undei staționare se potrivește mai bine unui detector pătratic decât celui liniar pe care îl " +
              "presupune rularea (minimele ei nu sunt mai ascuțite decât maximele): încercați --detector square"
            : "forma undei staționare se potrivește mai bine unui detector liniar decât legii pe care o presupune " +
              "rularea (minimele ei sunt mai ascuțite decât maximele): încercați --detector linear";
      }],
    "noisy": [/^the readings' noise is about (\S+) % of the pattern's ripple.*--smooth (\d+)/,
      (m) => `zgomotul citirilor este de circa ${m[1]} % din ondulația undei staționare, deci extremele găsite sunt ` +
             `ale zgomotului, nu ale undei: încercați --smooth ${m[2]} (sau --distance auto)`],
    "wavelength-mismatch": [/^the measured guide wavelength (\S+) mm differs from the TE10 (\S+) mm by (\S+) %(?: \((\S+) standard uncertainties\))?; the readings imply (\S+) GHz/,
      (m) => `lungimea de undă în ghid măsurată, ${m[1]} mm, diferă de cea TE10, ${m[2]} mm, cu ${m[3]} %` +
             (m[4] ? ` (incertitudini standard: ${m[4]})` : "") + `; citirile implică ${m[5]} GHz: verificați pasul, ` +
             "frecvența și ghidul"],
    "attenuation-above-walls": [/^the measured attenuation (\S+) dB\/cm is (\S+) times the (\S+) dB\/cm that (?:walls of the conductivity given|(\S+) walls) lose at (\S+) GHz/,
      (m) => `atenuarea măsurată, ${m[1]} dB/cm, este de ${m[2]} ori cei ${m[3]} dB/cm pe care îi pierd la ${m[5]} GHz ` +
             (m[4] ? `pereții din ${m[4]}` : "pereții cu conductivitatea dată") + ": ghidul de test conține o inserție cu " +
             "pierderi, o îmbinare slabă sau o peliculă, ori lungimea, pereții sau frecvența lui nu sunt cele date"],
    "impedance-not-read": [/^the load's impedance could not be read: (.+)$/,
      (m) => "impedanța sarcinii nu a putut fi citită: " + ({
        "the readings do not fit a standing wave near the guide wavelength they show":
            "citirile nu se potrivesc unei unde staționare apropiate de lungimea de undă în ghid pe care o arată",
        "it needs a guide wavelength, and the readings show none":
            "are nevoie de o lungime de undă în ghid, iar citirile nu arată niciuna",
        "its reflection comes to 1 or more at the load": "reflexia ei ajunge la 1 sau mai mult la sarcină",
      }[m[1]] || m[1])],
  };
  const fitReasonsRo = {
    "fewer than 10 readings": "mai puțin de 10 citiri",
    "the readings show no period to start from": "citirile nu arată nicio perioadă de la care să se pornească",
    "the readings show no pattern to start from": "citirile nu arată nicio undă staționară de la care să se pornească",
    "the solver did not converge": "rezolvitorul nu a convergent",
    "the readings do not determine the pattern's parameters": "citirile nu determină parametrii undei staționare",
    "the fitted level is not above 0": "nivelul ajustat nu este peste 0",
    "the fitted reflection is not inside (0, 1)": "reflexia ajustată nu este în intervalul (0, 1)",
    "the fitted guide wavelength is below 4 samples": "lungimea de undă în ghid ajustată este sub 4 eșantioane",
    "the fitted pattern has no ripple": "unda staționară ajustată nu are ondulație",
    "the residuals are as large as the ripple": "reziduurile sunt la fel de mari ca ondulația",
    "the guide length is 0": "lungimea ghidului este 0",
    "the fit's numbers are beyond the real range": "numerele ajustării depășesc domeniul numerelor reale",
  };

  // The Romanian of a fault's explanation (the module's text without
  // "standwave: "), as the console's catalog words it, or a plain sentence by
  // its number when the page does not know that wording.
  const fileRo = {"the measurement file": "fișierul de măsurători", "the report": "raportul",
                  "the plot file": "fișierul pentru grafică", "the chart": "diagrama", "the JSON file": "fișierul JSON",
                  "the CSV file": "fișierul CSV", "the Smith chart": "diagrama Smith", "standard input": "intrarea standard"};
  const fileNames = Object.keys(fileRo).join("|");
  const answersRo = {"the extremum distance": "distanța dintre extreme", "the guide length": "lungimea ghidului",
                     "the measurement file's name": "numele fișierului de măsurători",
                     "the report's name": "numele raportului", "the plot file's name": "numele fișierului pentru grafică"};
  // What is wrong with a number, then what to do about it, as the catalog's pieces word them.
  const numberRo = (text) => {
    const patterns = [
      [/^(.*) is not a number: a NUL byte stands in it \(a UTF-16 or zero-filled file\?\)$/,
        "$1 nu este un număr: conține un octet NUL (un fișier UTF-16 sau umplut cu zerouri?)"],
      [/^the number (.*) is longer than (\d+) characters$/, "numărul $1 are mai mult de $2 caractere"],
      [/^(.*) is not a whole number from -32768 to 32767$/, "$1 nu este un număr întreg de la -32768 la 32767"],
      [/^(.*) is not a number$/, "$1 nu este un număr"]];
    const found = patterns.find(([pattern]) => pattern.test(text));
    return found ? text.replace(found[0], found[1]) : null;
  };
  const adviceOnNumberRo = {
    "": "",
    [": line 2 holds the number of readings and line 3 the first reading; 'standwave convert' makes a measurement " +
     "file of a table with a header row"]:
        ": linia 2 conține numărul de citiri, iar linia 3 prima citire; „standwave convert” face un fișier de " +
        "măsurători dintr-un tabel cu un rând de antet",
    [": the line holds several values, as a CSV file does; 'standwave convert' makes a measurement file of one column"]:
        ": linia conține mai multe valori, ca un fișier CSV; „standwave convert” face un fișier de măsurători cu o " +
        "singură coloană",
  };
  // The number's text and the advice after it: the advice is one the catalog knows, or none.
  const fileNumberRo = (rest) => {
    const comma = /^(.*): the decimal separator is a point \((.*)\); 'standwave convert' rewrites a file with decimal commas$/
        .exec(rest);
    if (comma) {
      const number = numberRo(comma[1]);
      return number && `${number}: separatorul zecimal este punctul (${comma[2]}); „standwave convert” rescrie un ` +
                       "fișier cu virgule zecimale";
    }
    for (const [advice, romanian] of Object.entries(adviceOnNumberRo)) {
      if (advice !== "" && !rest.endsWith(advice)) continue;
      const number = numberRo(rest.slice(0, rest.length - advice.length));
      if (number) return number + romanian;
    }
    return null;
  };
  // The system's words for a failed call, as the catalog spells them.
  const systemRo = {
    "No such file or directory": "Nu există fișierul sau directorul", "Permission denied": "Permisiune refuzată",
    "Operation not permitted": "Operație nepermisă", "Is a directory": "Este un director",
    "Not a directory": "Nu este un director", "File name too long": "Numele fișierului este prea lung",
    "Too many open files": "Prea multe fișiere deschise",
    "Too many open files in system": "Prea multe fișiere deschise în sistem",
    "Read-only file system": "Sistem de fișiere numai pentru citire",
    "No such device or address": "Nu există dispozitivul sau adresa", "No such device": "Nu există dispozitivul",
    "No space left on device": "Nu a mai rămas spațiu pe dispozitiv", "File too large": "Fișierul este prea mare",
    "Input/output error": "Eroare de intrare/ieșire", "Broken pipe": "Conductă întreruptă",
    "Bad file descriptor": "Descriptor de fișier greșit", "Invalid argument": "Argument nevalid",
    "Disk quota exceeded": "Cota de disc a fost depășită",
    "Too many levels of symbolic links": "Prea multe niveluri de legături simbolice",
    "the device took no more data": "dispozitivul nu a mai primit date",
  };
  const system = (text) => systemRo[text] || text;
  // A suggested distance after a fault, as " (the readings suggest ...)" says it.
  const suggestedRo = (distance, window, fewer) => ` (citirile sugerează o distanță dintre extreme de ${distance}` +
                                                  (window ? ` cu --smooth ${window}` : "") +
                                                  (fewer ? ", care găsește mai puține)" : ")");
  const explanationsRo = [
    [new RegExp(`^cannot create (${fileNames}) ('.*'): (.+)$`),
      (m) => `nu se poate crea ${fileRo[m[1]]} ${m[2]}: ${system(m[3])}`],
    [new RegExp(`^cannot write (${fileNames}) ('.*'): (.+)$`),
      (m) => `nu se poate scrie ${fileRo[m[1]]} ${m[2]}: ${system(m[3])}`],
    [new RegExp(`^(${fileNames}) ('.*') could not be saved on its device: (.+)$`),
      (m) => `nu s-a putut salva ${fileRo[m[1]]} ${m[2]} pe dispozitivul său: ${system(m[3])}`],
    [new RegExp(`^the name of (${fileNames}) holds a NUL byte: ('.*')$`),
      (m) => `numele dat pentru ${fileRo[m[1]]} conține un octet NUL: ${m[2]}`],
    [new RegExp(`^the name of (${fileNames}) is too long \\((\\d+) bytes or more; at most (\\d+)\\)$`),
      (m) => `numele dat pentru ${fileRo[m[1]]} este prea lung (octeți: ${m[2]} sau mai mulți; cel mult ${m[3]})`],
    [new RegExp(`^(${fileNames}) ('.*') would replace (${fileNames})$`),
      (m) => `${fileRo[m[1]]} ${m[2]} ar înlocui ${fileRo[m[3]]}`],
    [new RegExp(`^no name was given for (${fileNames})$`), (m) => `nu s-a dat niciun nume pentru ${fileRo[m[1]]}`],
    [/^a folder in the path of measurement file ('.*') does not exist$/,
      (m) => `un dosar din calea către fișierul de măsurători ${m[1]} nu există`],
    [new RegExp(`^a folder in the path of (${fileNames}) ('.*') does not exist$`),
      (m) => `un dosar din calea către ${fileRo[m[1]]} ${m[2]} nu există`],
    [/^measurement file ('.*') does not exist$/, (m) => `fișierul de măsurători ${m[1]} nu există`],
    [/^measurement file ('.*') is a directory$/, (m) => `fișierul de măsurători ${m[1]} este un director`],
    [/^cannot open measurement file ('.*'): (.+)$/,
      (m) => `nu se poate deschide fișierul de măsurători ${m[1]}: ${system(m[2])}`],
    [/^measurement file ('.*') cannot be read: (.+)$/,
      (m) => `fișierul de măsurători ${m[1]} nu poate fi citit: ${system(m[2])}`],
    [/^measurement file ('.*') is standard input, which the answers are read from$/,
      (m) => `fișierul de măsurători ${m[1]} este intrarea standard, de unde se citesc răspunsurile`],
    [/^measurement file ('.*') holds more than 797 readings$/,
      (m) => `fișierul de măsurători ${m[1]} conține mai mult de 797 de citiri`],
    [/^measurement file ('.*'), line 2 holds no integer: the header number must stand there, before the readings$/,
      (m) => `fișierul de măsurători ${m[1]}, linia 2 nu conține niciun număr întreg: acolo trebuie să stea numărul ` +
             "din antet, înaintea citirilor"],
    [/^measurement file ('.*'), line 2: (.*)$/,
      (m) => fileNumberRo(m[2]) && `fișierul de măsurători ${m[1]}, linia 2: ${fileNumberRo(m[2])}`],
    [/^measurement file ('.*'), reading (\d+): (.*)$/,
      (m) => fileNumberRo(m[3]) && `fișierul de măsurători ${m[1]}, citirea ${m[2]}: ${fileNumberRo(m[3])}`],
    [/^standard input ended before (.+) was given$/,
      (m) => `intrarea standard s-a încheiat înainte de a se da ${answersRo[m[1]] || m[1]}`],
    [/^cannot (read standard input|write standard output): (.+)$/,
      (m) => `nu se poate ${m[1] === "read standard input" ? "citi intrarea standard" : "scrie ieșirea standard"}: ` +
             system(m[2])],
    [/^(.*) \(extremum distance\)$/, (m) => numberRo(m[1]) && `${numberRo(m[1])} (distanța dintre extreme)`],
    [/^(.*) \(guide length\)(?:: the decimal separator is a point, as in (.*))?$/,
      (m) => numberRo(m[1]) && `${numberRo(m[1])} (lungimea ghidului)` +
             (m[2] ? `: separatorul zecimal este punctul, ca în ${m[2]}` : "")],
    [/^no period was found: the measurement file holds no readings$/,
      () => "nu s-a găsit nicio perioadă: fișierul de măsurători nu conține nicio citire"],
    [/^no period was found: the measurement file holds one reading$/,
      () => "nu s-a găsit nicio perioadă: fișierul de măsurători conține o singură citire"],
    [/^no period was found: the readings are all equal$/,
      () => "nu s-a găsit nicio perioadă: citirile sunt toate egale"],
    [/^no period was found in the readings: (\d+) lines? holds? a second number/,
      (m) => "nu s-a găsit nicio perioadă în citiri: " +
             (Number(m[1]) === 1 ? "1 linie conține" : `${m[1]} ${de(Number(m[1]))}linii conțin`) +
             " un al doilea număr și doar primul este citit; pentru un fișier de poziții și citiri, „standwave convert " +
             "--column 2” face un fișier de măsurători din citiri"],
    [/^no period was found: the readings only rise or only fall/,
      () => "nu s-a găsit nicio perioadă: citirile doar cresc sau doar scad, deci nicio distanță dintre extreme nu " +
            "găsește una"],
    [/^no period was found in the readings(?:: (\d+) candidates? had a contrast outside \(0, 1\))?(?: \(the readings suggest an extremum distance of (\d+)(?: with --smooth (\d+))?\)| (\(a smaller extremum distance may find some\)))?$/,
      (m) => "nu s-a găsit nicio perioadă în citiri" +
             (m[1] ? ": " + (Number(m[1]) === 1 ? "1 candidat a avut" : `${m[1]} ${de(Number(m[1]))}candidați au avut`) +
                     " un contrast în afara intervalului (0, 1)" : "") +
             (m[2] ? suggestedRo(m[2], m[3], false) : "") +
             (m[4] ? " (o distanță dintre extreme mai mică poate găsi unele)" : "")],
    [/^more than 30 periods in the readings: they hold about (\d+) cycles of the pattern and a run takes at most 30 periods; split the readings into files of about (\d+) readings each$/,
      (m) => `mai mult de 30 de perioade în citiri: ele cuprind circa ${m[1]} ${de(Number(m[1]))}cicluri ale undei ` +
             "staționare, iar o rulare ia cel mult 30 de perioade; împărțiți citirile în fișiere cu circa " +
             `${m[2]} citiri fiecare`],
    [/^more than 30 periods in the readings(?: \(the readings suggest an extremum distance of (\d+)(?: with --smooth (\d+))?, which finds fewer\)| (\(a larger extremum distance finds fewer\)))?$/,
      (m) => "mai mult de 30 de perioade în citiri" + (m[1] ? suggestedRo(m[1], m[2], true) : "") +
             (m[3] ? " (o distanță dintre extreme mai mare găsește mai puține)" : "")],
    [/^the guide length is 0 \(division by zero\)$/, () => "lungimea ghidului este 0 (împărțire la zero)"],
    [/^the mean attenuation is 0, so its relative deviation divides by zero$/,
      () => "atenuarea medie este 0, deci abaterea ei relativă împarte la zero"],
    [/^a period's maximum is minus its minimum, so its contrast divides by zero$/,
      () => "maximul unei perioade este opusul minimului ei, deci contrastul ei împarte la zero"],
    [/^a division by zero in the analysis$/, () => "o împărțire la zero în analiză"],
    [/^a result of the analysis lies beyond the real range \(about 1\.7E\+38\)$/,
      () => "un rezultat al analizei depășește domeniul numerelor reale (circa 1.7E+38)"],
    [/^an invalid real operation in the analysis/,
      () => "o operație reală nevalidă în analiză (un logaritm sau un radical în afara domeniului său)"],
    [/^out of memory$/, () => "memorie epuizată"],
    [/^the readings suggest no distance for --distance auto: their noise drowns/,
      () => "citirile nu sugerează nicio distanță pentru --distance auto: zgomotul lor acoperă ondulația undei " +
            "staționare, deci nicio distanță dintre extreme și nicio fereastră de netezire nu taie câte o perioadă pe " +
            "ciclu; dați-le cu --distance N și --smooth N sau citiți ajustarea întregii unde (cu --json, --chart sau " +
            "--csv), care folosește fiecare citire"],
    [/^the readings suggest no distance for --distance auto: they show no period/,
      () => "citirile nu sugerează nicio distanță pentru --distance auto: nu arată nicio perioadă; dați una cu " +
            "--distance N"],
    [/^an unexpected internal error ended the run: (.*) \(please report it\)$/,
      (m) => `o eroare internă neașteptată a încheiat rularea: ${m[1]} (vă rugăm să o raportați)`],
  ];

  // The Romanian of an option's refusal, by the field that shows it.
  const optionsRo = {
    guide: "Ghidul nu este unul pe care programul îl primește: LĂȚIMExÎNĂLȚIME în mm (22.86x10.16) sau un nume (WR-90).",
    frequency: "Frecvența nu este una pe care programul o primește: un număr de GHz peste frecvența de tăiere a " +
               "modului TE10 al ghidului, cu ghidul dat.",
    wall: "Pereții nu sunt unii pe care programul îi primește: copper, brass, aluminium, silver, gold sau o " +
          "conductivitate pozitivă în S/m, cu frecvența dată.",
    detector: "Legea nu este una pe care programul o primește: linear, square sau un exponent în (0, 4].",
    loadReflection: "Reflexia sarcinii nu este una pe care programul o primește: un număr în (0, 1).",
    lengthUncertainty: "Incertitudinea nu este una pe care programul o primește: un număr de cm de 0 sau mai mare.",
    loadUncertainty: "Incertitudinea nu este una pe care programul o primește: un număr de 0 sau mai mare.",
    shortMinimum: "Minimul nu este unul pe care programul îl primește: un număr de mm pe axa citirilor, cu pasul dat.",
    axisToward: "Direcția nu este una pe care programul o primește: generator sau sarcină.",
    impedance: "Impedanța nu este una pe care programul o primește: un număr pozitiv de ohmi.",
    smithName: "Numele diagramei Smith nu este unul pe care programul îl primește.",
  };
  const cutoffRo = /cutoff of (\S+) GHz/;

  // The chart's caption and table, as the module writes them, in Romanian.
  const captionRo = [
    [/^guide length (\S+) cm/, "lungimea ghidului $1 cm"],
    [/extremum distance (-?\d+)/, "distanța dintre extreme $1"],
    [/(\d+) readings(?= \(|,|;|$)/g, (all, n) => `${n} ${de(Number(n))}citiri`],
    [/(\d+) periods?(?=\W|$)/g, (all, n) => count(n, "perioadă", "perioade")],
    [/(\d+) rejected/, (all, n) => `${n} ${de(Number(n))}respinse`],
    [/step (\S+) mm/, "pas $1 mm"],
    [/smoothed over (\d+) (citiri|readings)/, (all, n) => `netezite pe ${count(n, "citire", "citiri")}`],
    [/ \(distance and window suggested\)/, " (distanța și fereastra sugerate)"],
    [/ \(distance suggested\)/, " (distanța sugerată)"],
    [/suggested distance (\d+) \(period (\S+) samples\)/, "distanța sugerată $1 (perioada de $2 eșantioane)"],
    [/ with smoothing over (\d+) (citiri|readings)/, (all, n) => ` cu netezire pe ${count(n, "citire", "citiri")}`],
    [/no distance to suggest/, "nicio distanță de sugerat"],
    [/the run ended before its periods/, "rularea s-a încheiat înaintea perioadelor ei"],
  ];
  const tableLabelsRo = [
    ["period     k     a (dB/cm)", "perioada   k     a (dB/cm)"],
    ["mean k          ", "k mediu         "],
    ["mean a          ", "a mediu         "],
    ["deviation of a  ", "abaterea rel. a "],
    ["std. error of a ", "eroare std. a   "],
    ["scatter, 95 %   none: 1 period", "dispersie, 95 % fără: 1 perioadă"],
    ["scatter, 95 %   ", "dispersie, 95 % "],
    ["mean alt. a     ", "a alt. mediu    "],
    ["alternative k   abandoned, k used", "k alternativ    abandonat, cu k"],
    ["alternative k   from neighbours", "k alternativ    din vecini"],
    ["wavelength, minima ", "lung. undă, minime "],
    ["wavelength, maxima ", "lung. undă, maxime "],
    ["fit: no result (see the warning)", "ajustare: fără rezultat (vedeți avertismentul)"],
    ["fit a           ", "ajustare a      "],
    ["95 % expanded   ", "95 % extinsă    "],
    ["fit |G|         ", "ajustare |G|    "],
    ["fit VSWR        ", "ajustare VSWR   "],
    ["fit wavelength  ", "ajust. lung. u. "],
    ["u: fit ", "u: ajustare "],
  ];

  const texts = {en, ro};
  const errors = {en: errorsEn, ro: errorsRo};
  const advice = {en: adviceEn, ro: adviceRo};
  return {
    // The languages the page speaks, by their tags.
    languages: ["en", "ro"],

    // The page's language for the browser's list of languages (as
    // navigator.languages): Romanian when a Romanian tag comes before any
    // English one, else English.
    preferred(list) {
      const primary = (list || []).map((tag) => String(tag).toLowerCase().split("-")[0]);
      const roAt = primary.indexOf("ro");
      const enAt = primary.indexOf("en");
      return roAt >= 0 && (enAt < 0 || roAt < enAt) ? "ro" : "en";
    },

    // The page's own text `key` in `language`, given the values it shows.
    text(language, key, ...args) {
      const found = key in texts[language] ? texts[language][key] : en[key];
      return typeof found === "function" ? found(...args) : found;
    },
    // What error `code` means; undefined for a number the page does not know.
    error: (language, code) => errors[language][code],
    // The advice `key`, given the values it shows.
    advice(language, key, ...args) {
      const found = advice[language][key];
      return typeof found === "function" ? found(...args) : found;
    },

    // The fixed texts for Romanian: [selector, attribute ("" for the HTML), text].
    fixedRo,

    // A warning's text in `language`, from the module's English `text` with its `code`.
    warning(language, code, text) {
      if (language === "en") return text;
      const known = warningsRo[code];
      const found = known && known[0].exec(text);
      return found ? known[1](found, text) : `avertisment ${code} (în engleză): ${text}`;
    },

    // A fault's explanation in `language`: `text` is the module's, without
    // "standwave: " and the line end; `code` the error number.
    explanation(language, code, text) {
      if (language === "en") return text;
      for (const [pattern, make] of explanationsRo) {
        const found = pattern.exec(text);
        const romanian = found && make(found);
        if (romanian) return romanian;
      }
      return `eroarea ${code}: ${errorsRo[code] || "rularea s-a oprit"} (explicația programului, în engleză: ${text})`;
    },

    // A refused option's message (the module's, as the page shows it) for the field `field`.
    optionMessage(language, field, message) {
      if (language === "en") return message;
      const cutoff = cutoffRo.exec(message);
      if (field === "frequency" && cutoff)
        return `Frecvența este la sau sub frecvența de tăiere a modului TE10 al ghidului, ${cutoff[1]} GHz: nimic ` +
               "nu se propagă.";
      return optionsRo[field] || "Programul refuză această valoare.";
    },

    // The chart's subtitle (its lines joined) in `language`.
    caption(language, subtitle) {
      if (language === "en") return subtitle;
      return captionRo.reduce((text, [pattern, replacement]) => text.replace(pattern, replacement), subtitle);
    },

    // A line of the chart's table in `language`; the labels keep their width.
    tableLine(language, line) {
      if (language === "en") return line;
      for (const [label, roLabel] of tableLabelsRo)
        if (line.startsWith(label)) return roLabel + line.slice(label.length).replace(/ samples$/, " eșantioane")
            .replace(/ \(no interval\)$/, " (fără interval)").replace(/none$/, "niciuna");
      return line.replace(/^ {2}(\d+) to (\d+): in the report$/, "  $1 - $2: în raport");
    },
  };
}
