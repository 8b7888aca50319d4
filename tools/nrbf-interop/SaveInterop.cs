// Writes and reads progress files with the runtime's own BinaryFormatter, so that the
// tests can check our reader and writer against it.
//
//   SaveInterop.exe write FILE CASE   writes one of the named cases below
//   SaveInterop.exe read FILE         loads FILE and prints every value as JSON
//
// The JSON has the layout of `vornik save dump`; floats are printed with the
// round-trip format, strings with every non-ASCII character escaped.
using System;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class GameData {
  public float coins;
  public float marshmellows;
  public Season[] seasons;
}

[Serializable]
public class Season {
  public string seasonName;
  public Level[] levels;
}

[Serializable]
public class Level {
  public int buildIndex;
  public bool isLocked;
  public int scoreMax;
  public int score;
  public int starCount;
}

// Resolves our three classes by name alone: the library name in a file is the
// writer's choice, and ours differs from this program's.
sealed class ClassNameBinder : SerializationBinder {
  public override Type BindToType(string assemblyName, string typeName) {
    string element = typeName;
    int rank = 0;
    while (element.EndsWith("[]")) {
      element = element.Substring(0, element.Length - 2);
      ++rank;
    }
    Type type = null;
    if (element == "GameData") type = typeof(GameData);
    if (element == "Season") type = typeof(Season);
    if (element == "Level") type = typeof(Level);
    if (type == null) return null;  // left to the default lookup
    for (int i = 0; i < rank; ++i) type = type.MakeArrayType();
    return type;
  }
}

static class SaveInterop {
  // The level values encode season and level index, so a value that lands in the
  // wrong record shows.
  static Season MakeSeason(string name, int season, int levelCount) {
    var s = new Season { seasonName = name, levels = new Level[levelCount] };
    for (int j = 0; j < levelCount; ++j) {
      s.levels[j] = new Level {
        buildIndex = 100 * season + j + 1,
        isLocked = (j + season) % 2 == 1,
        scoreMax = 5000 + 100 * season + j,
        score = 3000 + 10 * season + j,
        starCount = (j + season) % 4,
      };
    }
    return s;
  }

  static GameData MakeCase(string name) {
    var g = new GameData();
    switch (name) {
      case "fractional":
        g.coins = 1234.75f;
        g.marshmellows = 0.1f;
        g.seasons = new[] { MakeSeason("Tutorial", 0, 4), MakeSeason("Forest", 1, 4),
                            MakeSeason("Glacier", 2, 4) };
        break;
      case "more-levels":
        g.coins = 300f;
        g.marshmellows = 2f;
        g.seasons = new[] { MakeSeason("Tutorial", 0, 4), MakeSeason("Forest", 1, 6),
                            MakeSeason("Glacier", 2, 4) };
        break;
      case "fewer-levels":
        g.coins = 400f;
        g.marshmellows = 3f;
        g.seasons = new[] { MakeSeason("Tutorial", 0, 4), MakeSeason("Forest", 1, 2),
                            MakeSeason("Glacier", 2, 4) };
        break;
      case "fewer-seasons":
        g.coins = 500f;
        g.marshmellows = 4f;
        g.seasons = new[] { MakeSeason("Tutorial", 0, 4), MakeSeason("Forest", 1, 4) };
        break;
      case "several-seasons":
        g.coins = -0.3333333f;
        g.marshmellows = float.MaxValue;
        g.seasons = new[] { MakeSeason("Tutorial", 0, 1), MakeSeason("Fr\u00fchling", 1, 7),
                            MakeSeason("", 2, 0), MakeSeason("\u96ea \u2744 \U0001F600", 3, 3),
                            MakeSeason("Quote \" and \\ slash", 4, 2) };
        g.seasons[1].levels[6].score = int.MinValue;
        g.seasons[1].levels[6].scoreMax = int.MaxValue;
        break;
      default:
        throw new ArgumentException("unknown case '" + name + "'");
    }
    return g;
  }

  static string Float(float f) { return f.ToString("R", CultureInfo.InvariantCulture); }

  static string Str(string s) {
    var b = new StringBuilder("\"");
    foreach (char c in s) {
      if (c == '"' || c == '\\') b.Append('\\').Append(c);
      else if (c < 0x20 || c > 0x7e) b.Append("\\u").Append(((int)c).ToString("x4"));
      else b.Append(c);
    }
    return b.Append('"').ToString();
  }

  static string Json(GameData g) {
    var b = new StringBuilder();
    b.Append("{\"coins\":").Append(Float(g.coins));
    b.Append(",\"marshmellows\":").Append(Float(g.marshmellows));
    b.Append(",\"seasons\":[");
    for (int i = 0; i < g.seasons.Length; ++i) {
      Season s = g.seasons[i];
      if (i > 0) b.Append(',');
      b.Append("{\"seasonName\":").Append(Str(s.seasonName)).Append(",\"levels\":[");
      for (int j = 0; j < s.levels.Length; ++j) {
        Level l = s.levels[j];
        if (j > 0) b.Append(',');
        b.Append("{\"buildIndex\":").Append(l.buildIndex);
        b.Append(",\"isLocked\":").Append(l.isLocked ? "true" : "false");
        b.Append(",\"scoreMax\":").Append(l.scoreMax);
        b.Append(",\"score\":").Append(l.score);
        b.Append(",\"starCount\":").Append(l.starCount).Append('}');
      }
      b.Append("]}");
    }
    return b.Append("]}").ToString();
  }

  static int Main(string[] args) {
    try {
      if (args.Length == 3 && args[0] == "write") {
        GameData g = MakeCase(args[2]);
        using (var f = File.Create(args[1])) new BinaryFormatter().Serialize(f, g);
        return 0;
      }
      if (args.Length == 2 && args[0] == "read") {
        var formatter = new BinaryFormatter { Binder = new ClassNameBinder() };
        object root;
        using (var f = File.OpenRead(args[1])) root = formatter.Deserialize(f);
        var g = root as GameData;
        if (g == null) throw new SerializationException("the root is not a GameData");
        Console.Out.Write(Json(g) + "\n");
        return 0;
      }
      Console.Error.WriteLine("usage: SaveInterop.exe write FILE CASE | read FILE");
      return 2;
    } catch (Exception e) {
      Console.Error.WriteLine("SaveInterop: " + e.GetType().Name + ": " + e.Message);
      return 1;
    }
  }
}
