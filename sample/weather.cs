// The sample's weather: rain that travels with the camera over the hills,
// ground lightning striking in the distance, and a storm that fades the rain
// out and back every ten seconds.
datablock PrecipitationData(SampleRain)
{
   dropTexture = "dovik/data/weather/rain";
   splashTexture = "dovik/data/weather/splash";
   dropSize = 0.08;
   splashSize = 0.15;
   useTrueBillboards = false;
};
datablock LightningData(SampleLightning)
{
   strikeTextures[0] = "dovik/data/weather/strike";
};

function startSampleWeather()
{
   new Precipitation(SampleRainfall) { dataBlock = SampleRain; numDrops = 300; boxWidth = 40; boxHeight = 20; };
   new Lightning(SampleStorm)
   {
      dataBlock = SampleLightning;
      position = "0 150 60";
      scale = "200 60 120";
      strikesPerMinute = 6;
      chanceToHitTarget = 0;
   };
   schedule(10000, 0, fadeSampleRain, 0);
}

function fadeSampleRain(%percentage)
{
   if (!isObject(SampleRainfall))
      return;
   SampleRainfall.modifyStorm(%percentage, 5);
   schedule(10000, 0, fadeSampleRain, 1 - %percentage);
}
